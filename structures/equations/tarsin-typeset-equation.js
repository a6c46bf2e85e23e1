// The equation typesetter: a warm Node process that turns TeX into SVG.
//
// One request a line on standard input, as JSON: {"id": n, "tex": "...",
// "size": points}. One answer a line on standard output: {"id": n, "svg":
// "...", "width": w, "height": h, "depth": d} in points (depth: from the
// baseline down to the bottom edge), or {"id": n, "error": "..."}. The
// expression is data throughout; it never becomes script source.
//
// What the TeX may reach is kept small: the packages that load code
// (require, autoload) and those that make links, classes, ids and styles
// (html, action) are left out, and every link, style and outside address
// is taken out of the SVG again before it is answered.
'use strict';

const path = require('path');
const Module = require('module');

const here = __dirname;
const mj = (p) => require(path.join(here, 'node_modules', 'mathjax-full', 'js', p));

const {mathjax} = mj('mathjax.js');
const {TeX} = mj('input/tex.js');
const {SVG} = mj('output/svg.js');
const {liteAdaptor} = mj('adaptors/liteAdaptor.js');
const {RegisterHTMLHandler} = mj('handlers/html.js');

const PACKAGES = ['base', 'ams', 'amscd', 'bbox', 'boldsymbol', 'braket', 'bussproofs', 'cancel', 'cases',
  'centernot', 'color', 'colortbl', 'empheq', 'enclose', 'extpfeil', 'gensymb', 'mathtools', 'mhchem',
  'newcommand', 'noundefined', 'upgreek', 'unicode', 'verb', 'configmacros', 'tagformat', 'textcomp',
  'textmacros'];
const FILES = {amscd: 'AmsCd', noundefined: 'NoUndefined', configmacros: 'ConfigMacros', tagformat: 'TagFormat',
  textmacros: 'TextMacros'};
for (const name of PACKAGES)
  mj(`input/tex/${name}/${FILES[name] || name[0].toUpperCase() + name.slice(1)}Configuration.js`);

// Nothing after this point opens a file, a socket or a process.
const refused = new Set(['fs', 'net', 'http', 'https', 'http2', 'tls', 'dgram', 'dns', 'child_process',
  'cluster', 'worker_threads', 'inspector', 'vm']);
const load = Module._load;
Module._load = function (request, parent, isMain) {
  const bare = String(request).replace(/^node:/, '');
  if (refused.has(bare))
    throw new Error(`refused: ${bare}`);
  return load.call(this, request, parent, isMain);
};

const adaptor = liteAdaptor();
RegisterHTMLHandler(adaptor);
const tex = new TeX({packages: PACKAGES, maxMacros: 1000, maxBuffer: 5 * 1024,
  formatError: (jax, err) => { throw err; }});
const svg = new SVG({fontCache: 'local'});
const html = mathjax.document('', {InputJax: tex, OutputJax: svg});

const MAX_TEX = 64 * 1024;

// Every attribute that can name an address or carry style goes; an
// internal reference ("#id", the glyph cache) stays.
function clean(markup) {
  return markup
    .replace(/<\/?a\b[^>]*>/gi, '')
    .replace(/\s(?:style|class|id(?=="(?!MJX-))|on[a-z]+)="[^"]*"/gi, '')
    .replace(/\s((?:xlink:)?href)="(?!#)[^"]*"/gi, '')
    .replace(/url\s*\(/gi, '');
}

function typeset(request) {
  if (typeof request.tex !== 'string' || request.tex.trim() === '')
    return {error: 'empty expression'};
  if (request.tex.length > MAX_TEX)
    return {error: 'expression too long'};
  const size = Number(request.size);
  if (!(size >= 1 && size <= 1000))
    return {error: 'font size out of range'};
  let node;
  try {
    node = html.convert(request.tex, {display: false, em: size, ex: size / 2, containerWidth: 80 * size});
  } catch (err) {
    return {error: String(err && err.message || err).slice(0, 500)};
  }
  const element = adaptor.firstChild(node);
  const box = (adaptor.getAttribute(element, 'viewBox') || '').split(/\s+/).map(Number);
  if (box.length !== 4 || box.some((v) => !Number.isFinite(v)))
    return {error: 'no drawing'};
  const [, minY, w, h] = box;
  const width = w / 1000 * size, height = h / 1000 * size, depth = (minY + h) / 1000 * size;
  adaptor.setAttribute(element, 'width', `${width}pt`);
  adaptor.setAttribute(element, 'height', `${height}pt`);
  adaptor.removeAttribute(element, 'style');
  adaptor.removeAttribute(element, 'role');
  adaptor.removeAttribute(element, 'focusable');
  return {svg: clean(adaptor.outerHTML(element)), width, height, depth};
}

let buffered = '';
process.stdin.setEncoding('utf8');
process.stdin.on('data', (chunk) => {
  buffered += chunk;
  let newline;
  while ((newline = buffered.indexOf('\n')) >= 0) {
    const line = buffered.slice(0, newline);
    buffered = buffered.slice(newline + 1);
    let request, id = null;
    try {
      request = JSON.parse(line);
      id = request && Number.isInteger(request.id) ? request.id : null;
    } catch (err) {
      request = null;
    }
    const answer = request && typeof request === 'object' ? typeset(request) : {error: 'unreadable request'};
    process.stdout.write(JSON.stringify(Object.assign({id}, answer)) + '\n');
  }
  if (buffered.length > 4 * MAX_TEX + 1024) {
    buffered = '';
    process.stdout.write(JSON.stringify({id: null, error: 'request too long'}) + '\n');
  }
});
process.stdin.on('end', () => process.exit(0));
