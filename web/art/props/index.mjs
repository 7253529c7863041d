// All 36 map props by the names the worlds list them under.
import { bush, frozenTree, LEAVES, longTree, pine, roundTree, smallTree } from './trees.mjs';
import { houses } from './buildings.mjs';
import { desert } from './desert.mjs';
import { castle } from './castle.mjs';

export const props = {
  tree: roundTree(LEAVES.green, { fruit: '#ff4d5e' }),
  bush1: bush(LEAVES.green),
  treeSmall_green1: smallTree(LEAVES.green),
  bushAlt2: bush('#3fae5a', { flowers: '#ff8fc8', aspect: 1.35 }),
  treePine: pine(LEAVES.pine),
  treeOrange: roundTree(LEAVES.orange),
  bushOrange1: bush(LEAVES.orange, { aspect: 1.4 }),
  treePineOrange: pine('#e07a2a'),
  treeLongOrange: longTree('#f0a030'),
  treeSmall_orange2: smallTree('#e8602a'),
  treeSnow: roundTree(LEAVES.snow, { snow: true }),
  treePineSnow: pine(LEAVES.snow, { snow: true }),
  treeFrozen: frozenTree(),
  treeLongSnow: longTree(LEAVES.snow, { snow: true }),
  treePineFrozen: pine(LEAVES.frozen, { ice: true }),
  ...houses,
  ...desert,
  ...castle,
};
