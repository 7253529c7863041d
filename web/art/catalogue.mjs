// Every picture the game loads: where it goes under dist/, its drawing and its pixel size.
import { looks } from './looks.mjs';
import { gemsFor } from './gems/index.mjs';
import { scene } from './scene.mjs';
import { props } from './props/index.mjs';
import { button, round, spark, star } from './ui.mjs';

const GEM = 192; // cells reach 80 page pixels at twice the density; a little to spare
// The backdrop is soft throughout: drawn two or three times larger it looks the same, and it
// costs a phone a third of the bytes of a 1024 one.
const SCENE = 640;
const PROP_H = 256;

// cwebp settings: crisp colour edges for pieces; the map's flat props, all loaded at start,
// show no loss at a lower colour quality; the soft backdrops take a lower one still. Alpha stays
// lossless: quantised alpha shows as bands in the backdrops' fades.
const CRISP = ['-q', '90', '-sharp_yuv', '-alpha_q', '100'];
const FLAT = ['-q', '70', '-sharp_yuv', '-alpha_q', '100'];
const SOFT = ['-q', '75', '-alpha_q', '100'];

export function catalogue() {
  const list = [];
  const webp = (path, svg, w, h, enc = CRISP) => list.push({ path, svg, w, h, enc });
  for (const look of looks) {
    const gems = gemsFor(look.id);
    look.colors.forEach((c, i) => webp(`art/${look.id}/t${i}.webp`, gems(i, c), GEM, GEM));
    webp(`art/${look.id}/scene.webp`, scene(look), SCENE, SCENE, SOFT);
  }
  // The default pieces are the jewels, drawn once more at the top of the art folder.
  const jewel = looks[0];
  jewel.colors.forEach((c, i) => webp(`art/t${i}.webp`, gemsFor('jewel')(i, c), GEM, GEM));
  for (const [name, { svg, aspect }] of Object.entries(props)) {
    webp(`art/map/${name}.webp`, svg, Math.round(PROP_H * aspect), PROP_H, FLAT);
  }
  for (const hue of ['blue', 'green', 'yellow']) webp(`art/btn-${hue}.webp`, button(hue), 256, 112);
  webp('art/ui-round.webp', round(), 128, 128);
  webp('art/fx0.webp', spark(), 96, 96);
  webp('art/fx1.webp', star(), 96, 96);
  return list;
}
