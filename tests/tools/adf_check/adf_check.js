#!/usr/bin/env node
// Checks documents against the published Atlassian Document Format JSON
// schema (@atlaskit/adf-schema, draft-04, checked with ajv-draft-04; both
// installed into scripts/node by scripts/setup).
//
// Input: one JSON document per line on stdin. Output: one JSON line per
// document: {"valid": true|false, "errors": ["<path> <message>", ...]}.
// Exit code 0 when every document is valid, 1 otherwise.

const path = require('path');
const modules = path.resolve(__dirname, '../../../scripts/node/node_modules');
const Ajv = require(path.join(modules, 'ajv-draft-04'));
const schema = require(path.join(modules, '@atlaskit/adf-schema/dist/json-schema/v1/full.json'));

const validate = new Ajv({ allErrors: false, strict: false }).compile(schema);

let input = '';
process.stdin.setEncoding('utf8');
process.stdin.on('data', (chunk) => { input += chunk; });
process.stdin.on('end', () => {
  let allValid = true;
  for (const line of input.split('\n')) {
    if (!line.trim()) continue;
    let doc;
    let errors = [];
    try {
      doc = JSON.parse(line);
    } catch (e) {
      errors = [`not JSON: ${e.message}`];
    }
    const valid = errors.length === 0 && validate(doc);
    if (!valid && errors.length === 0)
      errors = (validate.errors || []).slice(0, 5).map((e) => `${e.instancePath || '/'} ${e.message}`);
    allValid = allValid && valid;
    process.stdout.write(JSON.stringify({ valid, errors }) + '\n');
  }
  process.exit(allValid ? 0 : 1);
});
