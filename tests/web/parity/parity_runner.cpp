// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the parity script natively and writes what the page must show:
//
//   parity_runner <script> <output folder> [decimal separator]
//
// The folder gets native.json ({"width", "height", "separator", "records":
// [...]}, one record per line of the script, see parity_run.h) and, for each
// checkpoint, <name>.rgba: the plot's pixels, RGBA, row after row; and
// circuit.rgba, the circuit picture's pixels (its size in native.json). The
// separator is "," by default, the page's in German. Exits 1 with the reason
// when the script cannot be played or the bindings disagree with the core.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "json_text.h"
#include "parity_run.h"
#include "web_core.h"

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: parity_runner <script> <output folder> [decimal separator]\n";
        return 2;
    }
    const std::filesystem::path folder = argv[2];
    const std::string separator = argc == 4 ? argv[3] : ",";
    try {
        std::ifstream in(argv[1]);
        if (!in)
            throw std::runtime_error(std::string("cannot read ") + argv[1]);
        const std::vector<parity::ScriptLine> lines = parity::parseScript(in);
        std::filesystem::create_directories(folder);
        parity::Player player(separator);
        std::string records;
        for (const parity::ScriptLine& line : lines) {
            const parity::Record record = player.play(line);
            if (!records.empty())
                records += ",\n";
            records += parity::recordJson(record);
            if (!record.checkpoint.empty()) {
                std::ofstream raw(folder / (record.checkpoint + ".rgba"), std::ios::binary);
                raw.write(reinterpret_cast<const char*>(player.painted().data()),
                          std::streamsize(player.painted().size()));
                if (!raw)
                    throw std::runtime_error("cannot write the pixels of " + record.checkpoint);
            }
        }
        const std::uint8_t* const circuitPixels = kl_circuit_picture(1);  // at the page's scale
        const int circuitWidth = kl_circuit_width();
        const int circuitHeight = kl_circuit_height();
        std::ofstream circuit(folder / "circuit.rgba", std::ios::binary);
        circuit.write(reinterpret_cast<const char*>(circuitPixels), std::streamsize(circuitWidth) * circuitHeight * 4);
        if (!circuit)
            throw std::runtime_error("cannot write the circuit's pixels");
        std::string json = "{\"width\":" + std::to_string(player.width()) +
                           ",\"height\":" + std::to_string(player.height()) +
                           ",\"circuitWidth\":" + std::to_string(circuitWidth) +
                           ",\"circuitHeight\":" + std::to_string(circuitHeight) + ",\"separator\":";
        json_text::appendString(json, separator);
        json += ",\"records\":[\n" + records + "\n]}\n";
        std::ofstream out(folder / "native.json");
        out << json;
        if (!out)
            throw std::runtime_error("cannot write native.json");
        std::cout << "parity_runner: " << lines.size() << " lines played, written to " << folder.string() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "parity_runner: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
