#include "app/framework/Guard.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <deque>
#include <new>

#include "platform/Exceptions.h"
#include "platform/MessageBox.h"

namespace {

// The texts waiting for their box; the front one is showing, or about to.
std::deque<CString>& Pending() {
    static std::deque<CString> pending;
    return pending;
}

// A timer's entry from the event loop: it must let nothing escape either.
void ShowNext() noexcept {
    std::deque<CString>& pending = Pending();
    try {
        // Not over another message box (the loader's, say): wait until it is closed.
        if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            QTimer::singleShot(100, qApp, &ShowNext);
            return;
        }
        if (pending.empty())
            return;
        AfxMessageBox(pending.front(), MB_OK | MB_ICONSTOP);
    } catch (...) {
        // The box could not be shown: there is no other way left to tell the user.
    }
    if (!pending.empty())
        pending.pop_front();
    if (!pending.empty())
        QTimer::singleShot(0, qApp, &ShowNext);
}

}  // namespace

CString AfxExceptionText(std::exception_ptr error) noexcept {
    try {
        try {
            std::rethrow_exception(error);
        } catch (const std::bad_alloc&) {
            return CString("There is not enough memory to complete the operation.");
        } catch (const CResourceException&) {
            return CString("A drawing resource could not be created.");
        } catch (const CInvalidArgException&) {
            return CString("An invalid argument was encountered.");
        } catch (const std::exception& e) {
            CString text;
            text.Format("An unexpected error occurred: %s.", e.what());
            return text;
        } catch (...) {
            return CString("An unexpected error occurred.");
        }
    } catch (...) {
        return CString();  // no memory even for the text
    }
}

void AfxReportFailure(const CString& text) noexcept {
    try {
        std::deque<CString>& pending = Pending();
        for (const CString& waiting : pending) {
            if (waiting == text)
                return;
        }
        pending.push_back(text);
        if (pending.size() == 1)
            QTimer::singleShot(0, qApp, &ShowNext);
    } catch (...) {
        // Nothing is left to tell the user with; the program goes on.
    }
}
