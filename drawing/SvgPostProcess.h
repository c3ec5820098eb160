// The edits cairo's SVG output gets before it is written: its surface ids renumbered so the same
// drawing always gives the same bytes, and the document's own head (title, metadata) and tail
// (the searchable texts) put inside the root element.
//
// The edits work on the text cairo writes and so rely on its shape: one root <svg ...> element,
// and ids of the form "surfaceN" (referenced as "#surfaceN") that count cairo's surfaces over the
// whole process. tests/render/svg_postprocess_test.cpp feeds real cairo output through them and
// fails when that shape changes.
#pragma once

#include <string>
#include <string_view>

// Renumbers cairo's "surfaceN" ids (in id="..." and in "#..." references) 1, 2, ... in the order
// they first appear, so that a document does not depend on what the process drew before it.
std::string RenumberSurfaces(std::string_view svg);

// The finished document: `cairoSvg` renumbered, with `head` right after the root element's start
// tag and `tail` right before its end tag. Returns false, and why in `error`, when `cairoSvg` has
// no root <svg> element to put them in.
bool FinishCairoSvg(std::string_view cairoSvg, std::string_view head, std::string_view tail,
                    std::string& svg, std::string& error);
