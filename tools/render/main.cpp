// quorvel-render: loads a data file as the viewer does, writes the options into the diagram, runs
// one drawing pass on a surface of the given client size and writes the picture (PNG, SVG or PDF)
// and/or the trace; with --output-dir, the same for several files one after another, each picture
// into the folder. Exit status: 0 done, 1 a file did not load (the loader's message on stderr) or
// an output could not be written, 2 a usage error. A file too big for memory is
// reported as such, naming it.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "diagram/Diagram.h"
#include "diagram/StateRecord.h"
#include "drawing/FontEngine.h"
#include "drawing/PngWriter.h"
#include "drawing/Raster.h"
#include "drawing/RasterDC.h"
#include "drawing/TraceDC.h"
#include "drawing/VectorDC.h"
#include "platform/Version.h"
#include "tools/render/Options.h"

namespace {

int Fail(const std::string& what) {
    std::fprintf(stderr, "quorvel-render: %s\n", what.c_str());
    return 1;
}

// Loads the file into the diagram; false when it did not load, with the loader's message or, when
// memory ran out, one that names the file (the loader has then given back what the file took).
bool LoadFile(CDiagram& diagram, const std::string& file) {
    try {
        return diagram.Load(CString(file.c_str()));
    } catch (const std::bad_alloc&) {
        Fail("not enough memory to load the file \"" + file + "\"");
        return false;
    }
}

// What the picture of a file says about where it came from; the data file's folder may be
// private and is left out.
DocumentInfo Describe(const RenderOptions& o, const std::string& file, const CDiagram& d) {
    DocumentInfo info;
    info.software = "quorvel-render " QUORVEL_VERSION;
    info.title = std::string(d.m_strTitle.view());
    info.source = std::filesystem::path(file).filename().string();
    info.options = o.ChangedOptions();
    info.encoding = d.m_textEncoding;
    return info;
}

std::string WriteBytes(const std::string& bytes, std::FILE* out) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fflush(out) != 0)
        return std::strerror(errno);
    return {};
}

// The surface of one drawing pass in the format asked for, and the writing of its picture.
class Picture {
  public:
    // `pixels`, when given, is the image to draw a PNG on (made white first), reused from picture
    // to picture.
    Picture(OutputFormat format, int width, int height, const DocumentInfo& info,
            std::vector<std::uint32_t>* pixels = nullptr)
        : m_info(info) {
        if (format == OutputFormat::kPng && pixels) {
            pixels->assign(static_cast<std::size_t>(width) * height, PixelOf(RGB(255, 255, 255)));
            m_raster = std::make_unique<RasterDC>(pixels->data(), width, height, width);
        } else if (format == OutputFormat::kPng) {
            m_raster = std::make_unique<RasterDC>(width, height);
        } else {
            m_vector = std::make_unique<VectorDC>(
                format == OutputFormat::kSvg ? VectorFormat::kSvg : VectorFormat::kPdf, width,
                height, info);
        }
    }
    SurfaceDC& Surface() {
        return m_raster ? static_cast<SurfaceDC&>(*m_raster) : static_cast<SurfaceDC&>(*m_vector);
    }

    // Writes the picture to `path` ("-" is standard output); returns why it could not, or nothing.
    std::string Write(const std::string& path) {
        if (m_raster)
            return path == "-" ? WritePng(*m_raster, m_info, stdout)
                               : WritePng(*m_raster, m_info, path);
        std::string document, error;
        if (!m_vector->Finish(document, error))
            return error;
        if (path == "-")
            return WriteBytes(document, stdout);
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (!out)
            return std::strerror(errno);
        error = WriteBytes(document, out);
        if (std::fclose(out) != 0 && error.empty())
            error = std::strerror(errno);
        return error;
    }

  private:
    DocumentInfo m_info;
    std::unique_ptr<RasterDC> m_raster;
    std::unique_ptr<VectorDC> m_vector;
};

int RenderOne(const RenderOptions& o) {
    CFixedSizeWnd wnd(o.width, o.height);
    const auto owned = std::make_unique<CDiagram>(&wnd);
    CDiagram& diagram = *owned;
    const std::string& file = o.files.front();
    if (!LoadFile(diagram, file))
        return 1;
    o.ApplyTo(diagram);
    if (!o.output && !o.trace)
        return 0;

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> traceFile(nullptr, std::fclose);
    std::FILE* traceOut = nullptr;
    if (o.trace) {
        if (*o.trace == "-") {
            traceOut = stdout;
        } else {
            traceFile.reset(std::fopen(o.trace->c_str(), "w"));
            if (!traceFile)
                return Fail("cannot write " + *o.trace);
            traceOut = traceFile.get();
        }
        static char buffer[1 << 16];
        std::setvbuf(traceOut, buffer, _IOFBF, sizeof buffer);
    }
    TraceWriter writer(traceOut);

    std::unique_ptr<Picture> picture;
    if (o.output)
        picture =
            std::make_unique<Picture>(o.Format(), o.width, o.height, Describe(o, file, diagram));
    if (picture && o.trace) {
        TracingDC dc(writer, picture->Surface());
        diagram.Draw(&dc, o.rows);
    } else if (picture) {
        diagram.Draw(&picture->Surface(), o.rows);
    } else {
        TraceDC dc(writer, FontEngine::Instance());
        diagram.Draw(&dc, o.rows);
    }

    if (o.trace) {
        writer.Record(StateRecord(diagram));
        if (std::fflush(traceOut) != 0 || std::ferror(traceOut)) {
            return Fail("cannot write " + *o.trace);
        }
    }
    if (picture) {
        const std::string error = picture->Write(*o.output);
        if (!error.empty())
            return Fail("cannot write " + *o.output + ": " + error);
    }
    return 0;
}

// Every file in turn, in this one process (fonts and faces are opened once); a file that fails is
// reported with its name and the others are still drawn.
int RenderMany(const RenderOptions& o) {
    std::error_code ec;
    std::filesystem::create_directories(*o.outputDir, ec);
    if (ec)
        return Fail("cannot create " + *o.outputDir + ": " + ec.message());
    CFixedSizeWnd wnd(o.width, o.height);
    std::vector<std::uint32_t> pixels;
    bool failed = false;
    for (const std::string& file : o.files) {
        try {
            auto diagram = std::make_unique<CDiagram>(&wnd);
            if (!LoadFile(*diagram, file)) {
                failed = true;  // the loader, or LoadFile, has said why, naming the file
            } else {
                o.ApplyTo(*diagram);
                const std::string path = o.OutputPathFor(file);
                Picture picture(o.Format(), o.width, o.height, Describe(o, file, *diagram),
                                &pixels);
                diagram->Draw(&picture.Surface(), o.rows);
                const std::string error = picture.Write(path);
                if (!error.empty())
                    failed = Fail("cannot write " + path + " (from " + file + "): " + error);
            }
        } catch (const std::exception& e) {
            failed = Fail(file + ": " + e.what());
        }
    }
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = ParseRenderOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "quorvel-render: %s\n%s", parsed.error.c_str(), kRenderUsage);
        return 2;
    }
    if (parsed.options->help) {
        std::fputs(kRenderUsage, stdout);
        return 0;
    }
    if (parsed.options->version) {
        std::puts("quorvel-render " QUORVEL_VERSION);
        return 0;
    }
    try {
        return parsed.options->outputDir ? RenderMany(*parsed.options) : RenderOne(*parsed.options);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
