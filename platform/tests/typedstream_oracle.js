// Reads a typed stream with node-typedstream, an outside reader of the
// format, and prints what it read as JSON for the archive tests to compare
// with what the fixture writer meant to write.
//
// node-typedstream reads integers stored in four bytes with a two-byte
// window and swaps the byte order of doubles, so the fixtures checked here
// keep to one- and two-byte integers and single-precision floats; the
// readers' own tests cover the rest with hand-assembled bytes.
"use strict";
const fs = require("fs");
const ts = require("node-typedstream");

function view(o) {
    if (o === undefined || o === null)
        return null;
    if (typeof o === "number" || typeof o === "string")
        return o;
    if (Buffer.isBuffer(o))
        return o.toString("hex");
    if (o instanceof ts.NSAttributedString)
        return { attributed: o.string, runs: o.runs.map((r) => [r.range[0], r.range[1], r.attributes]) };
    if (o instanceof ts.NSString)
        return { string: o.string };
    if (o instanceof ts.NSNumber)
        return { number: o.value };
    if (o instanceof ts.NSData)
        return { data: Buffer.from(o.data).toString("hex") };
    if (o instanceof ts.NSArray)
        return { array: o.elements.map(view) };
    if (o instanceof ts.NSDictionary)
        return { dictionary: [...o.contents.entries()].map(([k, v]) => [view(k), view(v)]) };
    if (o.clazz && o.contents)
        return { class: o.clazz.name, version: o.clazz.version, groups: o.contents.map((g) => g.values.map(view)) };
    throw new Error("unexpected value " + o.constructor.name);
}

const data = fs.readFileSync(process.argv[2]);
process.stdout.write(JSON.stringify(view(ts.Unarchiver.open(data).decodeSingleRoot())));
