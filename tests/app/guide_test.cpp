// The user's guide as the build leaves it: every page of the source folder is there, every link
// and picture inside it resolves, and every command and key the menus and accelerators carry is
// named in it. The names come from the application's resource tables, so a command added without
// documentation fails here.
#include <gtest/gtest.h>

#include <QKeySequence>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Resource.h"
#include "app/framework/MDIFrame.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = QUORVEL_GUIDE_SOURCE;
const fs::path kBuilt = QUORVEL_GUIDE_DIR;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> SourcePages() {
    std::set<std::string> pages;
    for (const auto& entry : fs::directory_iterator(kSource)) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".html" || ext == ".css")
            pages.insert(entry.path().filename().string());
    }
    return pages;
}

// The readable text of a page: tags dropped, the entities the pages use decoded, every run of
// white space one blank. (Written out by hand: std::regex trips a false maybe-uninitialized warning
// of GCC 12 in the sanitizer tree.)
std::string PlainText(const std::string& html) {
    std::string text;
    bool inTag = false;
    for (const char c : html) {
        if (c == '<')
            inTag = true;
        if (inTag) {
            if (c == '>') {
                inTag = false;
                text += ' ';
            }
            continue;
        }
        text += c;
    }
    const std::pair<std::string, std::string> entities[] = {
        {"&gt;", ">"},  {"&lt;", "<"},   {"&quot;", "\""},
        {"&#39;", "'"}, {"&nbsp;", " "}, {"&amp;", "&"},  // last, so "&amp;gt;" stays "&gt;"
    };
    for (const auto& [entity, ch] : entities) {
        for (auto at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, entity.size(), ch);
    }
    std::string out;
    for (const char c : text) {
        const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (!blank)
            out += c;
        else if (out.empty() || out.back() != ' ')
            out += ' ';
    }
    return out;
}

// The values of the attributes with one of these names: name = "value", the name not preceded by
// a letter, digit or underscore.
std::vector<std::string> AttributeValues(const std::string& html,
                                         std::initializer_list<std::string> names) {
    std::vector<std::string> values;
    const auto word = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    };
    const auto blanks = [&](std::size_t i) {
        while (i < html.size() && std::isspace(static_cast<unsigned char>(html[i])))
            ++i;
        return i;
    };
    for (std::size_t i = 0; i < html.size(); ++i) {
        if (i > 0 && word(html[i - 1]))
            continue;
        for (const std::string& name : names) {
            if (html.compare(i, name.size(), name) != 0)
                continue;
            std::size_t j = blanks(i + name.size());
            if (j >= html.size() || html[j] != '=')
                continue;
            j = blanks(j + 1);
            if (j >= html.size() || html[j] != '"')
                continue;
            const std::size_t close = html.find('"', j + 1);
            if (close == std::string::npos)
                continue;
            values.push_back(html.substr(j + 1, close - j - 1));
        }
    }
    return values;
}

std::string GuideText() {
    std::string all;
    for (const std::string& page : SourcePages()) {
        if (fs::path(page).extension() == ".html")
            all += PlainText(ReadFile(kBuilt / page)) + " ";
    }
    return all;
}

// Whether the text names the name as a whole: "Shift+Ins" is not named by "Shift+Insert".
bool Names(const std::string& text, const std::string& name) {
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        const bool startsWord = at == 0 || !word(text[at - 1]) || !word(name.front());
        const std::size_t end = at + name.size();
        const bool endsWord = end == text.size() || !word(text[end]) || !word(name.back());
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

// A menu text as the menu shows it: no '&' before the underlined letter, then the key after the
// tab, if any.
std::pair<std::string, std::string> MenuLabel(const char* text) {
    std::string label;
    for (const char* p = text; *p; ++p) {
        if (*p == '&' && p[1] != '&')
            continue;
        label += *p;
        if (*p == '&')
            ++p;
    }
    const auto tab = label.find('\t');
    if (tab == std::string::npos)
        return {label, std::string()};
    return {label.substr(0, tab), label.substr(tab + 1)};
}

}  // namespace

TEST(GuideTest, EveryPageIsBuilt) {
    const std::set<std::string> pages = SourcePages();
    ASSERT_TRUE(pages.count("index.html")) << kSource;
    for (const std::string& page : pages) {
        EXPECT_TRUE(fs::is_regular_file(kBuilt / page)) << page << " is missing in " << kBuilt;
        EXPECT_TRUE(ReadFile(kBuilt / page) == ReadFile(kSource / page))
            << page << " differs from its source";
    }
}

TEST(GuideTest, EveryLinkAndPictureResolves) {
    std::map<std::string, std::set<std::string>> anchors;
    for (const std::string& page : SourcePages()) {
        const std::string html = ReadFile(kBuilt / page);
        for (const std::string& id : AttributeValues(html, {"id"}))
            anchors[page].insert(id);
    }
    int references = 0;
    for (const std::string& page : SourcePages()) {
        if (fs::path(page).extension() != ".html")
            continue;
        const std::string html = ReadFile(kBuilt / page);
        for (const std::string& target : AttributeValues(html, {"href", "src"})) {
            ++references;
            ASSERT_FALSE(target.empty()) << page;
            // The guide stands alone: it refers to nothing outside its folder.
            EXPECT_EQ(target.find(':'), std::string::npos) << page << ": " << target;
            EXPECT_NE(target.front(), '/') << page << ": " << target;
            const auto hash = target.find('#');
            const std::string file = hash == std::string::npos ? target : target.substr(0, hash);
            const std::string fragment = hash == std::string::npos ? "" : target.substr(hash + 1);
            const fs::path resolved = kBuilt / (file.empty() ? page : file);
            EXPECT_TRUE(fs::is_regular_file(resolved)) << page << ": " << target;
            EXPECT_GT(fs::exists(resolved) ? fs::file_size(resolved) : 0, 0u) << target;
            if (!fragment.empty()) {
                EXPECT_TRUE(anchors[resolved.filename().string()].count(fragment))
                    << page << ": " << target << " names no anchor";
            }
        }
    }
    EXPECT_GT(references, 0);
}

TEST(GuideTest, EveryMenuCommandAndKeyIsNamed) {
    const std::string guide = GuideText();
    const ResourceSet& resources = QuorvelResources();
    std::set<std::string> missing;
    auto check = [&](const std::string& name) {
        if (!name.empty() && !Names(guide, name))
            missing.insert(name);
    };
    int items = 0;
    for (const MenuResource& menu : resources.menus) {
        for (const MenuPopup& popup : menu.popups) {
            check(MenuLabel(popup.text).first);
            for (const MenuItem& item : popup.items) {
                if (!item.text)
                    continue;  // separator
                ++items;
                const auto [text, key] = MenuLabel(item.text);
                check(text);
                check(key);
                for (const MenuItem& sub : item.submenu) {
                    if (!sub.text)
                        continue;
                    ++items;
                    const auto [subText, subKey] = MenuLabel(sub.text);
                    check(subText);
                    check(subKey);
                }
            }
        }
    }
    int keys = 0;
    for (const AccelTable& table : resources.accelerators) {
        for (const AccelEntry& entry : table.entries) {
            ++keys;
            const QKeySequence key = AfxAcceleratorKey(entry);
            ASSERT_FALSE(key.isEmpty()) << "key " << entry.key << " has no name";
            check(key.toString(QKeySequence::PortableText).toStdString());
        }
    }
    EXPECT_GT(items, 0);
    EXPECT_GT(keys, 0);
    std::string list;
    for (const std::string& name : missing)
        list += " \"" + name + "\"";
    EXPECT_TRUE(missing.empty()) << "the guide does not name:" << list;
}

// Names are read as the menu shows them: a menu text loses its '&' and splits at its tab, and a
// page's text is read without its tags and entities.
TEST(GuideTest, NamesAreReadAsTheMenuShowsThem) {
    EXPECT_EQ(MenuLabel("&Open...\tCtrl+O"),
              (std::pair<std::string, std::string>{"Open...", "Ctrl+O"}));
    EXPECT_EQ(MenuLabel("E&xit").first, "Exit");
    EXPECT_EQ(MenuLabel("Save && Close").first, "Save & Close");
    EXPECT_TRUE(Names("keys Shift+Ins, F1.", "Shift+Ins"));
    EXPECT_FALSE(Names("keys Shift+Insert, F1.", "Shift+Ins"));
    EXPECT_FALSE(Names("keys Shift+F10", "Shift+F1"));
    EXPECT_FALSE(Names("Closed", "Close"));
    EXPECT_TRUE(Names("File > Open... does", "Open..."));
    EXPECT_EQ(PlainText("<td>File &gt; Open...</td>\n<td><kbd>Shift+F1</kbd></td>"),
              " File > Open... Shift+F1 ");
}
