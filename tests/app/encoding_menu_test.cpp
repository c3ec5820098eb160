// View > Text Encoding: a radio group of Automatic and the code pages, which draws the active
// window again in the chosen encoding; the status bar names the encoding found when a file opens.
#include <iconv.h>

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <string>

#include "app/MainFrm.h"
#include "app/Resource.h"
#include "app/framework/StatusBar.h"
#include "diagram/Diagram.h"
#include "tests/app/ViewerFixture.h"

namespace {

// The UTF-8 text in Windows-1251, as the C library's iconv writes it.
std::string InWindows1251(const std::string& utf8) {
    iconv_t cd = iconv_open("CP1251", "UTF-8");
    std::string input = utf8;
    std::string out(input.size() + 16, '\0');
    char* src = input.data();
    std::size_t srcLeft = input.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    EXPECT_EQ(srcLeft, 0u);
    out.resize(out.size() - dstLeft);
    return out;
}

const char kEngine[] =
    "Испытание двигателя, стенд 4\n"
    "Время;Обороты;Нагрузка;Температура\n"
    "утро;1200;35;80\n"
    "день;1450;40;84\n"
    "вечер;1500;38;87\n"
    "ночь;900;45;90\n";

// The Text Encoding submenu of the document window's View menu.
QMenu* EncodingMenu(CMainFrame* main) {
    for (QMenu* menu : main->Menu(IDR_QUORVELTYPE)) {
        for (QAction* a : menu->actions()) {
            if (a->menu() && a->text() == "Text &Encoding")
                return a->menu();
        }
    }
    return nullptr;
}

}  // namespace

TEST_F(ViewerTest, TextEncodingMenuRedrawsTheActiveWindowInTheChosenEncoding) {
    const std::string path = m_data.Write("engine-1251.csv", InWindows1251(kEngine));
    OpenThroughDialog(path);
    CQuorvelView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Main()->m_wndStatusBar.GetPaneText(0),
              "Text encoding: Windows-1251 (found in the file)");

    QMenu* menu = EncodingMenu(Main());
    ASSERT_NE(menu, nullptr);
    const UINT ids[] = {ID_ENCODING_AUTO,      ID_ENCODING_FIRST,     ID_ENCODING_FIRST + 1,
                        ID_ENCODING_FIRST + 2, ID_ENCODING_FIRST + 3, ID_ENCODING_FIRST + 4,
                        ID_ENCODING_FIRST + 5, ID_ENCODING_FIRST + 6};
    QStringList texts;
    for (QAction* a : menu->actions()) {
        if (!a->isSeparator())
            texts << a->text();
    }
    EXPECT_EQ(texts, (QStringList{"&Automatic", "&UTF-8", "&Windows-1251 (Cyrillic)",
                                  "W&indows-1252 (Western)", "I&SO-8859-1 (Latin-1)",
                                  "IS&O-8859-15 (Latin-9)", "&KOI8-R (Cyrillic)",
                                  "&CP866 (Cyrillic DOS)"}));
    for (UINT id : ids) {
        QAction* a = Main()->FindAction(id);
        ASSERT_NE(a, nullptr) << id;
        EXPECT_TRUE(a->isCheckable());
        ASSERT_NE(a->actionGroup(), nullptr);
        EXPECT_TRUE(a->actionGroup()->isExclusive());
    }
    auto checked = [&] {
        Main()->UpdateCommandUI();
        std::vector<UINT> on;
        for (UINT id : ids) {
            if (Main()->FindAction(id)->isChecked())
                on.push_back(id);
        }
        return on;
    };
    const QImage automatic = Reference(path, view->size());
    EXPECT_EQ(checked(), std::vector<UINT>{ID_ENCODING_AUTO});
    EXPECT_TRUE(SameImage(Screen(view), automatic));

    // KOI8-R: the same bytes are other letters, in the title, legend, caption and labels alike.
    Main()->FindAction(ID_ENCODING_FIRST + 5)->trigger();
    Flush();
    EXPECT_EQ(checked(), std::vector<UINT>{ID_ENCODING_FIRST + 5});
    EXPECT_EQ(view->m_pDiagram->m_textEncoding, TextEncoding::kKoi8R);
    const QImage koi8 = Reference(path, view->size(), {"--encoding", "koi8-r"});
    EXPECT_FALSE(SameImage(koi8, automatic));
    EXPECT_TRUE(SameImage(Screen(view), koi8));

    // A second window opens in its own automatic encoding; the first keeps its choice.
    const std::string utf8 = m_data.Write("engine-utf8.csv", kEngine);
    OpenThroughDialog(utf8);
    ASSERT_EQ(Children().size(), 2u);
    EXPECT_EQ(Main()->m_wndStatusBar.GetPaneText(0), "Text encoding: UTF-8 (found in the file)");
    EXPECT_EQ(checked(), std::vector<UINT>{ID_ENCODING_AUTO});
    // The UTF-8 file draws as the Windows-1251 file did.
    EXPECT_TRUE(SameImage(Screen(ActiveView()), Reference(path, ActiveView()->size())));
    Children()[0]->ActivateFrame();
    Flush();
    EXPECT_EQ(ActiveView(), view);
    EXPECT_EQ(checked(), std::vector<UINT>{ID_ENCODING_FIRST + 5});

    // Automatic again.
    Command(ID_ENCODING_AUTO);
    Flush();
    EXPECT_EQ(checked(), std::vector<UINT>{ID_ENCODING_AUTO});
    EXPECT_TRUE(SameImage(Screen(view), automatic));
}
