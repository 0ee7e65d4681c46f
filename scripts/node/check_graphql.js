#!/usr/bin/env node
// Checks GraphQL documents with the reference parser: each must parse, hold
// one operation of the expected name, spread only fragments it defines, use
// every fragment it defines, define no fragment twice, and use exactly the
// variables its operation declares (directives and fragments included).
//
// Usage: node check_graphql.js FILE
// FILE holds a JSON list of {"operationName": ..., "text": ...}. Prints one
// line per document, "ok NAME" or "fail NAME: problem; problem", and exits
// with 1 when any document fails.

'use strict';

const fs = require('fs');
const { parse, visit, Kind } = require('graphql');

function problemsOf(operationName, text) {
  let document;
  try {
    document = parse(text);
  } catch (error) {
    return [`does not parse: ${error.message}`];
  }
  const problems = [];
  const operations = document.definitions.filter((d) => d.kind === Kind.OPERATION_DEFINITION);
  const fragments = new Map();
  for (const d of document.definitions) {
    if (d.kind !== Kind.FRAGMENT_DEFINITION) continue;
    if (fragments.has(d.name.value)) problems.push(`fragment ${d.name.value} is defined twice`);
    fragments.set(d.name.value, d);
  }
  if (operations.length !== 1) {
    problems.push(`holds ${operations.length} operations`);
    return problems;
  }
  const operation = operations[0];
  const name = operation.name ? operation.name.value : '';
  if (name !== operationName) problems.push(`operation is named "${name}"`);

  // What a definition spreads and which variables it uses.
  const spreadsOf = (node) => {
    const names = [];
    visit(node, { FragmentSpread: (s) => { names.push(s.name.value); } });
    return names;
  };
  const variablesOf = (node) => {
    const names = [];
    visit(node, {
      VariableDefinition: () => false,
      Variable: (v) => { names.push(v.name.value); },
    });
    return names;
  };

  const reached = new Set();
  const used = new Set(variablesOf(operation.selectionSet));
  const queue = spreadsOf(operation.selectionSet);
  while (queue.length) {
    const next = queue.shift();
    if (reached.has(next)) continue;
    const fragment = fragments.get(next);
    if (!fragment) {
      problems.push(`spreads undefined fragment ${next}`);
      reached.add(next);
      continue;
    }
    reached.add(next);
    for (const v of variablesOf(fragment)) used.add(v);
    queue.push(...spreadsOf(fragment));
  }
  for (const defined of fragments.keys()) {
    if (!reached.has(defined)) problems.push(`fragment ${defined} is never used`);
  }
  const declared = new Set((operation.variableDefinitions || []).map((d) => d.variable.name.value));
  for (const v of used) {
    if (!declared.has(v)) problems.push(`variable $${v} is not declared`);
  }
  for (const v of declared) {
    if (!used.has(v)) problems.push(`variable $${v} is never used`);
  }
  return problems;
}

function main() {
  const file = process.argv[2];
  if (!file) {
    console.error('usage: check_graphql.js FILE');
    process.exit(2);
  }
  const documents = JSON.parse(fs.readFileSync(file, 'utf8'));
  let failed = false;
  for (const { operationName, text } of documents) {
    const problems = problemsOf(operationName, text);
    if (problems.length) {
      failed = true;
      console.log(`fail ${operationName}: ${problems.join('; ')}`);
    } else {
      console.log(`ok ${operationName}`);
    }
  }
  process.exit(failed ? 1 : 0);
}

main();
