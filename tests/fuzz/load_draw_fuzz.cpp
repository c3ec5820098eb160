// libFuzzer target: every input is loaded as a data file and, when it loads, drawn once on a
// small raster surface and once on the trace surface (its records written to nowhere).
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

#include "diagram/Diagram.h"
#include "drawing/FontEngine.h"
#include "drawing/RasterDC.h"
#include "drawing/TraceDC.h"
#include "platform/MessageBox.h"

namespace {

// The input lives in an anonymous memory file that the loader opens by its /proc path.
struct InputFile {
    InputFile() : fd(memfd_create("quorvel-fuzz", MFD_CLOEXEC)) {
        if (fd < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        path = "/proc/self/fd/" + std::to_string(fd);
    }
    void Write(const std::uint8_t* data, std::size_t size) const {
        if (ftruncate(fd, 0) != 0)
            std::abort();
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
            if (n <= 0)
                std::abort();
            done += static_cast<std::size_t>(n);
        }
    }
    int fd;
    std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const InputFile input;
    static std::FILE* nowhere = std::fopen("/dev/null", "w");
    static const ScopedMessageBoxSink quiet([](const CString&, UINT) { return IDOK; });
    input.Write(data, size);

    CFixedSizeWnd wnd(320, 240);
    CDiagram diagram(&wnd);
    if (!diagram.Load(CString(input.path.c_str())))
        return 0;

    RasterDC raster(320, 240);
    diagram.Draw(&raster);

    // The trace pass reads the texts in an encoding chosen by the input's length, so that every
    // decoder sees every input.
    diagram.SetTextEncoding(false, kTextEncodings[size % std::size(kTextEncodings)]);
    TraceWriter writer(nowhere);
    TraceDC trace(writer, FontEngine::Instance());
    diagram.Draw(&trace);
    return 0;
}
