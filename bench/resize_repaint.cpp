// How long the viewer takes from a resize of its window to the finished repaint, with a large file
// shown in a maximised child window: the real application classes under Qt's offscreen platform.
//
//     quorvel-resize-bench [FILE] [--size WxH] [--resizes N]
//
// FILE defaults to the generated benchmark file of 1,000,000 rows of 8 columns. Each step resizes
// the main window (alternating between the size and 40 pixels less each way) and waits until the
// view has painted; the figures are the time of each step, from the resize to the end of the
// paint.
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "app/MainFrm.h"
#include "app/QuorvelApp.h"
#include "app/QuorvelView.h"
#include "app/framework/MDIFrame.h"
#include "bench/DataFiles.h"
#include "diagram/Diagram.h"
#include "platform/MessageBox.h"

namespace {

// Processes events until the view has painted once more than `before`.
void WaitForPaint(CQuorvelView* view, unsigned before) {
    while (view->PaintCount() == before)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    std::printf(
        "%-26s n=%zu  median %.2f ms  mean %.2f ms  min %.2f ms  p90 %.2f ms  max %.2f ms\n", what,
        ms.size(), ms[ms.size() / 2], mean, ms.front(), ms[ms.size() * 9 / 10], ms.back());
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::string path;
    int width = 1920, height = 1080, resizes = 200;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--size" && i + 1 < argc) {
            std::sscanf(argv[++i], "%dx%d", &width, &height);
        } else if (arg == "--resizes" && i + 1 < argc) {
            resizes = std::max(1, std::atoi(argv[++i]));
        } else {
            path = arg;
        }
    }
    if (path.empty())
        path = BenchFile(1000000, 8);

    QApplication application(argc, argv);
    ScopedMessageBoxSink messages([](const CString& text, UINT) {
        std::fprintf(stderr, "message: %s\n", text.GetString());
        return IDOK;
    });
    CQuorvelApp app;
    if (!app.InitInstance())
        return 1;
    auto* main = static_cast<CMainFrame*>(AfxGetMainWnd());
    main->resize(width, height);
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    if (!app.OpenDocumentFile(path.c_str())) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return 1;
    }
    CMDIChildWnd* child = main->MDIGetActive();
    auto* view = child ? dynamic_cast<CQuorvelView*>(child->GetActiveView()) : nullptr;
    if (!view)
        return 1;
    child->showMaximized();
    WaitForPaint(view, 0);
    std::printf("%s: opened and first shown in %.0f ms\n", path.c_str(),
                static_cast<double>(timer.nsecsElapsed()) / 1e6);

    std::vector<double> steps;
    for (int i = 0; i < resizes; ++i) {
        const int shrink = i % 2 == 0 ? 40 : 0;
        const unsigned before = view->PaintCount();
        timer.restart();
        main->resize(width - shrink, height - shrink);
        WaitForPaint(view, before);
        steps.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("view %d x %d in a main window of %d x %d (and 40 less), %lld rows\n",
                view->width(), view->height(), width, height,
                static_cast<long long>(view->m_pDiagram->m_aRows.GetSize()));
    Report("resize to repainted:", steps);

    std::vector<double> paints;
    for (int i = 0; i < resizes; ++i) {
        timer.restart();
        view->repaint();
        paints.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    Report("repaint alone:", paints);

    main->close();
    QCoreApplication::processEvents();
    app.ExitInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
