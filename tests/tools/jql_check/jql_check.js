#!/usr/bin/env node
// Reports the JQL syntax errors of queries, using the reference JQL grammar
// (@atlaskit/jql-parser, installed into scripts/node by scripts/setup).
//
// Input: one query per line on stdin, each a JSON string. Output: one JSON
// line per query: {"jql": ..., "errors": ["line:column message", ...]}.
// Exit code 0 when every query parses, 1 otherwise.

const path = require('path');
const modules = path.resolve(__dirname, '../../../scripts/node/node_modules');
const { CharStreams, CommonTokenStream } = require(path.join(modules, 'antlr4ts'));
const { JQLLexer, JQLParser } = require(path.join(modules, '@atlaskit/jql-parser'));

function errorsOf(jql) {
  const errors = [];
  const listener = {
    syntaxError(recognizer, offendingSymbol, line, column, message) {
      errors.push(`${line}:${column} ${message}`);
    },
  };
  const lexer = new JQLLexer(CharStreams.fromString(jql));
  lexer.removeErrorListeners();
  lexer.addErrorListener(listener);
  const parser = new JQLParser(new CommonTokenStream(lexer));
  parser.removeErrorListeners();
  parser.addErrorListener(listener);
  parser.jqlQuery();
  return errors;
}

let input = '';
process.stdin.setEncoding('utf8');
process.stdin.on('data', (chunk) => { input += chunk; });
process.stdin.on('end', () => {
  let failed = false;
  for (const line of input.split('\n')) {
    if (!line.trim()) continue;
    const jql = JSON.parse(line);
    const errors = errorsOf(jql);
    if (errors.length) failed = true;
    process.stdout.write(JSON.stringify({ jql, errors }) + '\n');
  }
  process.exit(failed ? 1 : 0);
});
