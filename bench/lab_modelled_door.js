// The lab page's modelled door in node, outside any page: the web build's module
// (lab_module.js and lab_module.wasm, built for the browser; node is handed the .wasm
// itself) answers runs of COUNT generated requests on the HP 97560 under four policies,
// seeds 1 to RUNS, and the time of each call, the module's memory after them and the size
// of an answer are reported. It checks nothing.
//
//     node bench/lab_modelled_door.js [PAGE_DIR] [COUNT] [RUNS]
//
// PAGE_DIR: build/web by default (as `bash scripts/web --build-only` leaves it); COUNT:
// 10000; RUNS: 5. The time is the call's alone, from the request's JSON in to the answer's
// text read out, as lab.js makes it.
'use strict';
const fs = require('fs');
const path = require('path');

const dir = process.argv[2] || 'build/web';
const count = process.argv[3] || '10000';
const runs = Number(process.argv[4] || 5);

// Built for the web, the module's script runs as a function of its own and takes its
// WebAssembly from the caller instead of fetching it.
const script = fs.readFileSync(path.join(dir, 'lab_module.js'), 'utf8');
const SimdisqueLab = new Function(script + '\nreturn SimdisqueLab;')();
SimdisqueLab({ wasmBinary: fs.readFileSync(path.join(dir, 'lab_module.wasm')) }).then((m) => {
  const ask = (request) => {
    const text = JSON.stringify(request);
    const size = m.lengthBytesUTF8(text) + 1;
    const at = m._malloc(size);
    m.stringToUTF8(text, at, size);
    const t0 = process.hrtime.bigint();
    const answer = m.UTF8ToString(m._simdisque_lab_modelled(at));
    const ms = Number(process.hrtime.bigint() - t0) / 1e6;
    m._free(at);
    return { answer, ms };
  };
  const times = [];
  let bytes = 0;
  for (let seed = 1; seed <= runs; ++seed) {
    const { answer, ms } = ask({
      options: {
        '--disk': 'hp97560', '--policies': 'fcfs,sstf,satf,c-look', '--seed': String(seed),
        '--count': count, '--arrivals': 'poisson:40', '--request-size': '8',
      },
    });
    const fault = JSON.parse(answer).fault;
    if (fault) {
      console.log('refused: ' + fault);
      process.exit(1);
    }
    times.push(ms);
    bytes = answer.length;
  }
  times.sort((a, b) => a - b);
  console.log(`${count} requests x 4 policies, ${runs} calls: median ${times[runs >> 1].toFixed(0)} ms ` +
              `(${times[0].toFixed(0)} to ${times[runs - 1].toFixed(0)}), answer ${(bytes / 1e6).toFixed(1)} MB, ` +
              `module memory ${(m.HEAPU8.length / 1e6).toFixed(1)} MB, node resident ` +
              `${(process.memoryUsage().rss / 1e6).toFixed(0)} MB`);
});
