// Small helpers shared by every drawing: colours, gradients and the SVG wrapper.

const clamp = (v, lo, hi) => Math.min(hi, Math.max(lo, v));

export function rgb(hex) {
  const n = parseInt(hex.slice(1), 16);
  return [(n >> 16) & 255, (n >> 8) & 255, n & 255];
}

export function hex([r, g, b]) {
  return '#' + [r, g, b].map((v) => clamp(Math.round(v), 0, 255).toString(16).padStart(2, '0')).join('');
}

/** Linear blend of two colours, t = 0 gives a, t = 1 gives b. */
export function mix(a, b, t) {
  const x = rgb(a), y = rgb(b);
  return hex(x.map((v, i) => v + (y[i] - v) * t));
}

/** The tones one colour is painted with: lit, body, shadow and outline. */
export function tones(base) {
  return {
    base,
    hi: mix(base, '#ffffff', 0.78),
    light: mix(base, '#ffffff', 0.42),
    mid: mix(base, '#ffffff', 0.16),
    shade: mix(base, '#2a0f3a', 0.28),
    deep: mix(base, '#2a0f3a', 0.5),
    line: mix(base, '#1e0a2a', 0.68),
  };
}

/** Rounds coordinates so the sources stay short and byte-for-byte stable. */
export const f = (v) => {
  const r = Math.round(v * 100) / 100;
  return Object.is(r, -0) ? '0' : String(r);
};

/** Closed path through points. */
export const poly = (list) => 'M' + list.map(([x, y]) => `${f(x)} ${f(y)}`).join('L') + 'Z';

/** Smooth closed path through points (Catmull-Rom turned into cubic Béziers). */
export function smooth(list, tension = 1) {
  const n = list.length;
  let d = `M${f(list[0][0])} ${f(list[0][1])}`;
  for (let i = 0; i < n; i++) {
    const p0 = list[(i - 1 + n) % n], p1 = list[i], p2 = list[(i + 1) % n], p3 = list[(i + 2) % n];
    const k = tension / 6;
    const c1 = [p1[0] + (p2[0] - p0[0]) * k, p1[1] + (p2[1] - p0[1]) * k];
    const c2 = [p2[0] - (p3[0] - p1[0]) * k, p2[1] - (p3[1] - p1[1]) * k];
    d += `C${f(c1[0])} ${f(c1[1])} ${f(c2[0])} ${f(c2[1])} ${f(p2[0])} ${f(p2[1])}`;
  }
  return d + 'Z';
}

/** Points on a regular polygon or star. */
export function ring(cx, cy, r, n, start = -Math.PI / 2, inner = 0) {
  const out = [];
  const steps = inner ? n * 2 : n;
  for (let i = 0; i < steps; i++) {
    const a = start + (i * 2 * Math.PI) / steps;
    const rr = inner && i % 2 ? inner : r;
    out.push([cx + Math.cos(a) * rr, cy + Math.sin(a) * rr]);
  }
  return out;
}

/** Collects gradients and filters for one document and hands out their references. */
export function defs() {
  const items = [];
  const add = (body) => {
    const id = 'd' + items.length;
    items.push(body(id));
    return `url(#${id})`;
  };
  const stopList = (stops) =>
    stops.map(([o, c, a = 1]) => `<stop offset="${f(o)}" stop-color="${c}"${a === 1 ? '' : ` stop-opacity="${f(a)}"`}/>`).join('');
  return {
    linear: (x1, y1, x2, y2, stops) =>
      add((id) => `<linearGradient id="${id}" gradientUnits="userSpaceOnUse" x1="${f(x1)}" y1="${f(y1)}" x2="${f(x2)}" y2="${f(y2)}">${stopList(stops)}</linearGradient>`),
    radial: (cx, cy, r, stops, fx = cx, fy = cy) =>
      add((id) => `<radialGradient id="${id}" gradientUnits="userSpaceOnUse" cx="${f(cx)}" cy="${f(cy)}" r="${f(r)}" fx="${f(fx)}" fy="${f(fy)}">${stopList(stops)}</radialGradient>`),
    blur: (sd) =>
      add((id) => `<filter id="${id}" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="${f(sd)}"/></filter>`),
    clip: (shape) => add((id) => `<clipPath id="${id}">${shape}</clipPath>`),
    raw: add,
    toString: () => (items.length ? `<defs>${items.join('')}</defs>` : ''),
  };
}

export function doc(w, h, d, body) {
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}">${d}${body}</svg>\n`;
}

/** A soft shadow under a silhouette path, offset downward. */
export const shadow = (d, path, dy = 4, sd = 2.2, a = 0.35) =>
  `<path d="${path}" fill="#000" opacity="${f(a)}" transform="translate(0 ${f(dy)})" filter="${d.blur(sd)}"/>`;

/** A tilted white sheen that fades out from its middle: the light's reflection. */
export function sheen(d, cx, cy, rx, ry, rot = -30, a = 0.85) {
  const g = d.raw((id) => `<radialGradient id="${id}"><stop offset="0" stop-color="#fff" stop-opacity="${f(a)}"/><stop offset="0.55" stop-color="#fff" stop-opacity="${f(a * 0.55)}"/><stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient>`);
  return `<ellipse cx="${f(cx)}" cy="${f(cy)}" rx="${f(rx)}" ry="${f(ry)}" transform="rotate(${f(rot)} ${f(cx)} ${f(cy)})" fill="${g}"/>`;
}

/** A four-pointed glint. */
export function glint(cx, cy, r, a = 1, color = '#ffffff') {
  const k = r * 0.18;
  const p = [[cx, cy - r], [cx + k, cy - k], [cx + r, cy], [cx + k, cy + k], [cx, cy + r], [cx - k, cy + k], [cx - r, cy], [cx - k, cy - k]];
  return `<path d="${poly(p)}" fill="${color}" opacity="${f(a)}"/>`;
}

/** Closed path through points with each corner rounded off by about r. */
export function roundPoly(list, r) {
  const n = list.length;
  const cut = (p, q, k) => { const l = Math.hypot(q[0] - p[0], q[1] - p[1]) || 1; const s = Math.min(k, l / 2) / l; return [p[0] + (q[0] - p[0]) * s, p[1] + (q[1] - p[1]) * s]; };
  let d = '';
  for (let i = 0; i < n; i++) {
    const p = list[i], prev = list[(i - 1 + n) % n], next = list[(i + 1) % n];
    const a = cut(p, prev, r), b = cut(p, next, r);
    d += `${i ? 'L' : 'M'}${f(a[0])} ${f(a[1])}Q${f(p[0])} ${f(p[1])} ${f(b[0])} ${f(b[1])}`;
  }
  return d + 'Z';
}

/** A drop shadow for a whole group, for drawings made of many parts. */
export const groupShadow = (d, dy = 3.5, sd = 2.2, a = 0.4) =>
  d.raw((id) => `<filter id="${id}" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur in="SourceAlpha" stdDeviation="${f(sd)}"/><feOffset dy="${f(dy)}" result="b"/><feFlood flood-color="#000" flood-opacity="${f(a)}"/><feComposite in2="b" operator="in"/><feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>`);

export const circle = (cx, cy, r) => `M${f(cx - r)} ${f(cy)}A${f(r)} ${f(r)} 0 1 0 ${f(cx + r)} ${f(cy)}A${f(r)} ${f(r)} 0 1 0 ${f(cx - r)} ${f(cy)}Z`;
export const ellipse = (cx, cy, rx, ry) => `M${f(cx - rx)} ${f(cy)}A${f(rx)} ${f(ry)} 0 1 0 ${f(cx + rx)} ${f(cy)}A${f(rx)} ${f(ry)} 0 1 0 ${f(cx - rx)} ${f(cy)}Z`;
