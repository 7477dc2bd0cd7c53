// The web build writes numbers as the desktop does: the same table the native test checks, run
// through the engine compiled with emscripten, under node.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { root } from './harness.mjs';

test('the web build writes the table of numbers as the desktop does', async () => {
  const program = join(root, 'build/web-build/web-host/number_text_check.js');
  const table = join(root, 'tests/fixtures/numbers/shortest.txt');
  const { stdout } = await promisify(execFile)(process.execPath, [program, table]).catch((error) => {
    assert.fail(`${error.stdout}${error.stderr}`);
  });
  assert.match(stdout, /\b0 written differently/);
});
