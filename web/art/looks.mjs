// The looks and worlds as the pictures need them: piece colours, backdrop and board colours, skies.

export const looks = [
  { id: 'jewel', colors: ['#ff4d5e', '#3aa0ff', '#38d16b', '#ffd23a', '#ff6fd0', '#ff9a2e'], bg: ['#2b1660', '#120a2e'], board: '#1d1450' },
  { id: 'zoo', colors: ['#ffd23a', '#38d16b', '#ff8fc8', '#3aa0ff', '#ff4d5e'], bg: ['#7ad3ff', '#2f8be0'], board: '#2a6fbf' },
  { id: 'shape', colors: ['#ff4d5e', '#3aa0ff', '#38d16b', '#ffd23a', '#ff9a2e'], bg: ['#3fb6ff', '#1a6fd1'], board: '#1556a8' },
  { id: 'farm', colors: ['#ffd23a', '#ff8fc8', '#38d16b', '#b0763d', '#f2f2f2'], bg: ['#8fd16b', '#3e8f2f'], board: '#2f6f24' },
  { id: 'reef', colors: ['#3aa0ff', '#38d16b', '#ff9a2e', '#ff8fc8', '#ff4d5e', '#b0763d'], bg: ['#1c7fc4', '#08324f'], board: '#0a3a5c' },
  { id: 'jungle', colors: ['#ffd23a', '#38d16b', '#ff4d5e', '#b8c0cc', '#b0763d', '#6b6f7a'], bg: ['#1f6b3a', '#0a2614'], board: '#0f3a1f' },
  { id: 'crush', colors: ['#ff4d5e', '#3aa0ff', '#38d16b', '#ffd23a', '#ff6fd0', '#ff9a2e'], bg: ['#0e3b4a', '#05161c'], board: '#0b2a35' },
  { id: 'rune', colors: ['#ff4d4d', '#3aa0ff', '#38d16b', '#ffc21a', '#a06bff', '#ff6fd0'], bg: ['#2a1a4e', '#0e0820'], board: '#21143d' },
];

export const worlds = [
  { id: 'meadow', sky: ['#7fd6ff', '#c9f2ff'], ground: '#3fbf5f', props: ['tree', 'bush1', 'treeSmall_green1', 'house1', 'bushAlt2', 'treePine', 'houseSmall1'] },
  { id: 'autumn', sky: ['#ffb36b', '#ffe2b8'], ground: '#d9822b', props: ['treeOrange', 'bushOrange1', 'treePineOrange', 'treeLongOrange', 'treeSmall_orange2', 'houseAlt1'] },
  { id: 'snow', sky: ['#9fc4ff', '#eef6ff'], ground: '#dfeeff', props: ['treeSnow', 'treePineSnow', 'treeFrozen', 'treeLongSnow', 'treePineFrozen', 'houseSmallAlt1'] },
  { id: 'desert', sky: ['#ffcf7a', '#fff1cf'], ground: '#e8b85a', props: ['cactus1', 'cactus2', 'pyramid', 'treePalm', 'cactus3', 'pyramidMayan'] },
  { id: 'castle', sky: ['#6a6cff', '#c7c9ff'], ground: '#8a8fd9', props: ['castleSmall', 'tower', 'castleWall', 'towerSmall', 'towerAlt', 'castleSmallAlt'] },
  { id: 'night', sky: ['#1d2350', '#4a4f9a'], ground: '#3a3f7a', props: ['house2', 'houseAlt2', 'treePine', 'moonFull', 'houseSmall2', 'fenceIron'] },
];
