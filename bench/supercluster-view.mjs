// The npm package supercluster beside bench_MapClustering: the same points, the same phone-sized
// view. Run by that benchmark as
//   node supercluster-view.mjs MODULE_DIR POINTS_FILE RUNS ZOOM:WEST,SOUTH,EAST,NORTH ...
// where MODULE_DIR holds node_modules/supercluster and POINTS_FILE is a JSON array of [lng, lat].
// Prints one JSON object: for each zoom, the milliseconds of every run and the clusters found.
// Reading the file and building the features is left out of the timings.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { performance } from 'node:perf_hooks';

const [moduleDir, pointsFile, runsText, ...views] = process.argv.slice(2);
const { default: Supercluster } = await import(
    pathToFileURL(join(moduleDir, 'node_modules', 'supercluster', 'index.js')).href);

const points = JSON.parse(readFileSync(pointsFile, 'utf8'));
const features = points.map(([lng, lat], i) => ({
    type: 'Feature',
    properties: { index: i },
    geometry: { type: 'Point', coordinates: [lng, lat] },
}));

const runs = Number(runsText);
const result = {};
for (const view of views) {
    const [zoomText, boxText] = view.split(':');
    const zoom = Number(zoomText);
    const box = boxText.split(',').map(Number);
    const times = [];
    let clusters = 0;
    // Two runs first so the engine has compiled the code, as our own program is compiled.
    for (let run = -2; run < runs; ++run) {
        const start = performance.now();
        const index = new Supercluster({ radius: 100, extent: 256, minZoom: 10, maxZoom: 19 }).load(features);
        clusters = index.getClusters(box, zoom).length;
        const elapsed = performance.now() - start;
        if (run >= 0)
            times.push(elapsed);
    }
    result[zoomText] = { times, clusters };
}
process.stdout.write(JSON.stringify(result) + '\n');
