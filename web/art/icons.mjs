// The program icon sizes of the desktop host's icon group.
export const ICON_SIZES = [16, 24, 32, 48, 64, 128, 256];
