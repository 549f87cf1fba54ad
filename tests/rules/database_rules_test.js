// Runs the table of writes in write_cases.json against the database's access rules, in a
// rules engine of its own (not ours), and fails on the first case it decides otherwise.
//
// usage: node database_rules_test.js ENGINE_DIR RULES_JSON CASES_JSON
// ENGINE_DIR holds node_modules/targaryen (scripts/install-deps puts it there).
'use strict';

const fs = require('fs');
const path = require('path');

const [engineDir, rulesFile, casesFile] = process.argv.slice(2);
if (!casesFile) {
  console.error('usage: node database_rules_test.js ENGINE_DIR RULES_JSON CASES_JSON');
  process.exit(2);
}

let targaryen;
try {
  targaryen = require(path.join(path.resolve(engineDir), 'node_modules', 'targaryen'));
} catch (e) {
  console.error(`the rules engine is not in ${engineDir}: run scripts/install-deps (${e.message})`);
  process.exit(1);
}

const rules = JSON.parse(fs.readFileSync(rulesFile, 'utf8'));
const table = JSON.parse(fs.readFileSync(casesFile, 'utf8'));

function segments(p) {
  return p.split('/').filter((s) => s.length > 0);
}

function valueAt(root, p) {
  let node = root;
  for (const s of segments(p)) {
    if (node === null || typeof node !== 'object' || !(s in node)) return undefined;
    node = node[s];
  }
  return node;
}

function put(root, p, value) {
  const parts = segments(p);
  let node = root;
  for (const s of parts.slice(0, -1)) {
    if (node[s] === null || typeof node[s] !== 'object') node[s] = {};
    node = node[s];
  }
  node[parts[parts.length - 1]] = value;
}

// The engine knows no server-side increment: it gets the value the increment makes.
function resolveIncrements(data, update) {
  const resolved = {};
  for (const [p, value] of Object.entries(update)) {
    const sv = value !== null && typeof value === 'object' ? value['.sv'] : undefined;
    if (sv !== null && typeof sv === 'object' && 'increment' in sv) {
      const old = valueAt(data, p);
      resolved[p] = (typeof old === 'number' ? old : 0) + sv.increment;
    } else {
      resolved[p] = value;
    }
  }
  return resolved;
}

let failures = 0;
for (const c of table.cases) {
  const data = JSON.parse(JSON.stringify(table.base));
  for (const [p, value] of Object.entries(c.set || {})) put(data, p, value);
  const now = c.now || table.now;
  const auth = c.auth === null ? null : {uid: c.auth};
  const database = targaryen.database(rules, data).as(auth).with({debug: true});
  const result = database.update('/', resolveIncrements(data, c.update), now);
  const verdict = result.allowed ? 'allowed' : 'refused';
  if (result.allowed !== c.allowed) {
    ++failures;
    console.log(`FAIL ${c.name}: ${verdict}, expected ${c.allowed ? 'allowed' : 'refused'}`);
    console.log(result.info);
  } else {
    console.log(`ok   ${c.name}: ${verdict}`);
  }
}
console.log(`${table.cases.length - failures} of ${table.cases.length} cases as expected`);
process.exit(failures === 0 ? 0 : 1);
