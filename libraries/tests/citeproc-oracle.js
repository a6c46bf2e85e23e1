// Formats citation clusters and a bibliography with citeproc-js, the
// independent formatter the reference tests compare with. Reads a JSON job
// on standard input: {"items": [...CSL-JSON], "clusters": [["key", ...], ...],
// "style": path, "locale": path, "lang": tag (en-US when missing)}; writes {"clusters": [text], "bibliography":
// [text]} with the entries as plain text.
const fs = require('fs');
const CSL = require('citeproc');
const job = JSON.parse(fs.readFileSync(0, 'utf8'));
const items = {};
for (const item of job.items) items[item.id] = item;
const sys = {
  retrieveLocale: () => fs.readFileSync(job.locale, 'utf8'),
  retrieveItem: (id) => items[id],
};
const engine = new CSL.Engine(sys, fs.readFileSync(job.style, 'utf8'), job.lang || 'en-US');
engine.setOutputFormat('text');
const clusters = [];
const pre = [];
job.clusters.forEach((keys, i) => {
  const citation = { citationID: 'c' + i, citationItems: keys.map((id) => ({ id })), properties: { noteIndex: 0 } };
  engine.processCitationCluster(citation, pre, []);
  pre.push(['c' + i, 0]);
});
const rebuilt = engine.rebuildProcessorState(job.clusters.map((keys, i) => ({
  citationID: 'c' + i, citationItems: keys.map((id) => ({ id })), properties: { noteIndex: 0 } })), 'text');
for (const [, , text] of rebuilt) clusters.push(text);
const bib = engine.makeBibliography();
const entries = bib ? bib[1].map((s) => s.trim()) : [];
process.stdout.write(JSON.stringify({ clusters, bibliography: entries }));
