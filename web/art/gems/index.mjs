// Which drawing makes the pieces of each look, index by index.
import { jewel } from './jewel.mjs';
import { crystal } from './crystal.mjs';
import { shape } from './shape.mjs';
import { rune } from './rune.mjs';
import { reef } from './reef.mjs';
import { chick, cow, elephant, fox, frogWith, gorilla, hippo, leopard, lion, monkey, parrot, pig, sheep, turtle } from './animals.mjs';

const frog = frogWith(false);
const dartFrog = frogWith(true);
const byIndex = (list) => (i, color) => list[i](i, color);

const sets = {
  jewel,
  crush: crystal,
  shape,
  rune,
  reef,
  zoo: byIndex([lion, turtle, hippo, elephant, fox]),
  farm: byIndex([chick, pig, frog, cow, sheep]),
  jungle: byIndex([leopard, parrot, dartFrog, elephant, monkey, gorilla]),
};

export const gemsFor = (id) => sets[id];
