#include "StringObj.h"

#include "ErrorState.h"
#include "ObjectCopies.h"
#include "ObjectKeywordTables.h"
#include "StringDefView.h"
#include "StringObject.h"
#include "Substitution.h"
#include "ViewObject.h"

namespace {

// Kinds of the graph views.
constexpr int kGraphViewKind = 4;
constexpr int kLiveGraphViewKind = 19;

constexpr int kTextViewFormats[] = {kClipboardText,           kClipboardLocale,
                                    kClipboardRichText,       kClipboardEnhancedMetafile,
                                    kClipboardKorvanGuid,     kClipboardEmbeddedObject,
                                    kClipboardObjectDescriptor, kClipboardLinkSource,
                                    kClipboardLinkSourceDescriptor, kClipboardXlTable,
                                    -1};

} // namespace

StringObj::StringObj(const vstring& text)
{
    if (!ErrorCode() && Fits(text))
        m_text = text;
}

StringObj::~StringObj() = default;

bool StringObj::Fits(const vstring& text)
{
    if (text.len() <= kMaxStringObjLength)
        return true;
    SetError(kErrStringTooLarge);
    return false;
}

int StringObj::TypeCode() const { return kTypeStringObj; }

const ClassInfoRecord& StringObj::ClassInfo() const
{
    static const ClassInfoRecord record = ClassInfoWithViews(StringViewKeywords);
    return record;
}

void StringObj::SetText(const vstring& text)
{
    if (ErrorCode() || !Fits(text))
        return;
    m_text = text;
    if (InPage())
        Touch();
}

nobject* StringObj::CopyTo(const char* name)
{
    if (ErrorCode())
        return nullptr;
    return PlaceCopy(new StringObj(m_text), name);
}

viewObject* StringObj::DoMenuCommand(int viewCode, int mode, vstring* commandText)
{
    viewObject* view = nullptr;
    switch (ResolvedViewCode(viewCode)) {
    case kStringTextView:
        view = new StringDefView(*this, StringDefView::kTextMode);
        SetViewCommandText(commandText, ".string");
        break;
    case kStringWordListView:
        view = new StringDefView(*this, StringDefView::kWordListMode);
        SetViewCommandText(commandText, ".list");
        break;
    default:
        break;
    }
    return FinishMenuView(view, viewCode, mode, commandText);
}

const int* StringObj::ClipboardFormatsForView(int viewKind) const
{
    const bool graphOrNone = viewKind == 0 || viewKind == kGraphViewKind || viewKind == kLiveGraphViewKind;
    return graphOrNone ? LinkableClipboardFormats() : kTextViewFormats;
}

int StringObj::CopyToClipboard() const
{
    if (ErrorCode())
        return 0;
    vstring text(m_text);
    return vstring_krv(&text).CopyToClipboard();
}
