// The renderer's command line: what to load, where to write, and the settings to write into the
// diagram the way the Parameters dialog's OK writes them (each option sets its member; a later
// option overrides an earlier one).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "diagram/Diagram.h"

enum class OutputFormat { kPng, kSvg, kPdf };

struct RenderOptions {
    std::vector<std::string> files;        // one FILE, or several with --output-dir
    std::optional<std::string> output;     // -o; "-" is standard output
    std::optional<OutputFormat> format;    // --format, else by -o's extension (PNG by default)
    std::optional<std::string> outputDir;  // --output-dir
    std::optional<std::string> trace;      // --trace; "-" is standard output
    // --rows: the rows to draw, 0-based (--rows all: from 0 to the last); without it, the
    // picture of the whole file as a window opens with.
    std::optional<RowRange> rows;
    int width = 800;
    int height = 600;
    bool help = false;
    bool version = false;  // --version: print the program's name and version
    // The settings, in command-line order.
    std::vector<std::function<void(CDiagram&)>> settings;

    void ApplyTo(CDiagram& d) const {
        for (const auto& set : settings)
            set(d);
    }

    // The format of the picture(s): --format, -o's extension, else PNG.
    OutputFormat Format() const;
    // Where --output-dir writes the picture of a FILE: DIR/<name without extension>.<format>.
    std::string OutputPathFor(const std::string& file) const;
    // The size and settings that differ from the defaults, as the options that give them, in a
    // fixed order (the settings of a fresh diagram: automatic Y range, grids, legend, width 1).
    std::string ChangedOptions() const;
};

// The file name extension of a format, without the dot.
const char* ExtensionOf(OutputFormat format);

struct ParseResult {
    std::optional<RenderOptions> options;  // empty on a usage error
    std::string error;                     // what was wrong
};

ParseResult ParseRenderOptions(const std::vector<std::string>& args);

extern const char kRenderUsage[];
