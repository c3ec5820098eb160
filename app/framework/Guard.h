// The one exception boundary between Qt's event loop and the framework's and application's code.
// Every entry from Qt (a paint, a command, a dialog's button, a window's activation or close) runs
// through AfxGuard: an exception that escapes is reported in the application's message box and
// goes no further, so the program carries on with its windows as they are.
#pragma once

#include <exception>

#include "platform/String.h"

// What the user is told about a failure: not enough memory, a drawing resource that could not be
// created, and so on.
CString AfxExceptionText(std::exception_ptr error) noexcept;

// Queues the text for a message box that shows from the event loop, after the event that failed
// (a paint, say) has ended. The boxes show one after another, never two at once and never over
// another message box; a text already waiting or showing is not queued again.
void AfxReportFailure(const CString& text) noexcept;

// Runs fn and reports what escapes it. With pLastFailure, a failure with the text recorded there
// is not reported again (a paint that fails the same way at every repaint gives one box), and a
// run without failure clears it. True when fn returned normally.
template <class F>
bool AfxGuard(F&& fn, CString* pLastFailure = nullptr) noexcept {
    try {
        fn();
        if (pLastFailure)
            pLastFailure->Empty();
        return true;
    } catch (...) {
        const CString text = AfxExceptionText(std::current_exception());
        if (!pLastFailure || *pLastFailure != text) {
            AfxReportFailure(text);
            if (pLastFailure) {
                try {
                    *pLastFailure = text;
                } catch (...) {
                }
            }
        }
        return false;
    }
}
