/*
 * Script commands that drive and check crafting and building in a running scene, by way of the
 * game's own inventory, building wheel, builder and saver objects. A handler gets the whole
 * command as a list of words, checks their number, looks up the scene objects it needs, then acts
 * or compares, and returns false with a reason in the error string when the step fails. The Need
 * helpers do the lookups, so a null from one ends the command. No state is kept here between
 * commands: it all lives in the engine's scene and log. The registration function at the end ties
 * each command's words to its handler and help text.
 */
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandSets.h"
#include "app/CommandWords.h"
#include "app/ScenarioRunner.h"
#include "inventory/BuildingWheel.h"
#include "inventory/PlayerEventHandler.h"
#include "inventory/QueueElement.h"
#include "inventory/SaveHutPreFebs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Value.h"
#include "platform/survival/BuildingCategory.h"
#include "platform/survival/BuildingGroup.h"
#include "platform/survival/BuildingPiece.h"
#include "platform/survival/BuildingPieceEntry.h"
#include "platform/survival/BuildingPlacer.h"
#include "platform/survival/InventoryControllerBase.h"
#include "platform/survival/ItemRecord.h"
#include "platform/survival/QueueContainer.h"

namespace castaway {

namespace {

// The last warning or error the game logged since `from`, to say why something was refused.
std::string WhySince(engine::Engine& e, std::size_t from) {
    // Callers take the size of the captured log just before they act and pass it as `from`, so
    // older warnings are not blamed for this refusal.
    const auto& lines = e.log.Captured();
    // Walks backwards so that the newest line wins. The test reads i before the decrement: with 5
    // lines and from = 3 it visits 4, then 3, and stops. Nothing logged since the mark means no
    // pass at all.
    for (std::size_t i = lines.size(); i-- > from;)
        if (lines[i].level != engine::LogLevel::Info) return ": " + lines[i].text;
    // With no warning or error to quote, the caller's message simply ends without a reason.
    return "";
}

// Null means the error text is already filled in, so callers just return. The queue belongs to the
// scene, not to the caller.
survival::QueueContainer* NeedQueue(engine::Engine& e, std::string& error) {
    auto* q = e.FindOfType<survival::QueueContainer>(true);
    if (!q) error = "there is no crafting queue in the scene";
    return q;
}

BuildingWheel* NeedWheel(engine::Engine& e, std::string& error) {
    auto* w = e.FindOfType<BuildingWheel>(true);
    if (!w) error = "there is no building wheel in the scene";
    return w;
}

// Turns the index word of a command into a queue entry. Indexes start at 0 and follow the order of
// Entries(), which is also the numbering that "print queue" shows.
QueueElement* NeedEntry(engine::Engine& e, const std::string& index, std::string& error) {
    survival::QueueContainer* q = NeedQueue(e, error);
    if (!q) return nullptr;
    int k = 0;
    if (!NeedInt(index, k, error)) return nullptr;
    auto entries = q->Entries();
    // The negative test comes first because the later cast to size_t would turn -1 into a huge
    // index. With 3 entries, 0 to 2 pass and 3 is an error. The comma form sets the error and then
    // returns the value after the comma, a pattern used all through these commands.
    if (k < 0 || k >= static_cast<int>(entries.size()))
        return error = "the crafting queue has no entry " + index + " (it holds " +
                       std::to_string(entries.size()) + ")",
               nullptr;
    return dynamic_cast<QueueElement*>(entries[static_cast<std::size_t>(k)]);
}

// An entry without a countdown label reads as empty text, so it can still be compared and printed.
std::string EntryText(const QueueElement& entry) {
    return entry.m_RemainedTime ? entry.m_RemainedTime->text : std::string();
}

// "craft ITEM COUNT [refused]" and "craft cancel INDEX".
bool Craft(ScenarioRunner& r, const Words& w, std::string& error) {
    engine::Engine& e = r.engine();
    // Tested before the item form, so "cancel" in this place is taken as the subcommand and never
    // looked up as an item name. The size test guards w[1].
    if (w.size() >= 2 && w[1] == "cancel") {
        if (!Usage(w, 3, 3, "craft cancel INDEX", error)) return false;
        QueueElement* entry = NeedEntry(e, w[2], error);
        if (!entry) return false;
        entry->CancelCrafting();
        return true;
    }
    if (!Usage(w, 3, 4, "craft ITEM COUNT [refused]", error)) return false;
    // The command's own word counts too: "craft ITEM 2" has 3 words and "craft ITEM 2 refused" has
    // 4, so a fourth word can only be the refusal flag.
    const bool wantRefusal = w.size() == 4;
    if (wantRefusal && w[3] != "refused") return error = "usage: craft ITEM COUNT [refused]", false;
    // A missing controller, an unknown item or a malformed count fails the command even with
    // "refused". Only the game turning down a well-formed request counts as a refusal, so a
    // misspelt name cannot pass as one.
    survival::InventoryControllerBase* inventory = survival::InventoryControllerBase::Find(e);
    if (!inventory) return error = "there is no inventory controller in the scene", false;
    auto item = inventory->Database() ? inventory->Database()->GetItemByName(w[1]) : nullptr;
    if (!item) return error = "no item named \"" + w[1] + "\"", false;
    int count = 0;
    if (!NeedInt(w[2], count, error)) return false;
    // As with the Craft button: the crafting menu is inside the open inventory.
    if (inventory->IsClosed()) {
        // The closed inventory is itself the expected refusal, so the request never reaches
        // CraftItem.
        if (wantRefusal) return true;
        return error = "crafting " + w[2] + " " + w[1] + " was refused: the inventory is closed", false;
    }
    // The mark must be taken before Try, or the lines that Try logs would fall outside what
    // WhySince searches.
    const std::size_t logged = e.log.Captured().size();
    const bool taken = inventory->CraftItem.Try(survival::CraftData{item, count});
    // Success needs the outcome to match the wish: taken without "refused", or not taken with it.
    // The other two pairings are the two errors here.
    if (taken && wantRefusal)
        return error = "crafting " + w[2] + " " + w[1] + " was taken, not refused", false;
    if (!taken && !wantRefusal)
        return error = "crafting " + w[2] + " " + w[1] + " was refused" + WhySince(e, logged), false;
    return true;
}

// "expect queue COUNT" or "expect queue INDEX "TEXT"".
bool ExpectQueue(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 3, 4, "expect queue COUNT | expect queue INDEX \"TEXT\"", error)) return false;
    engine::Engine& e = r.engine();
    // The number of words picks the form: 3 words compare the count, 4 compare one entry's text.
    // The third word is therefore a count in one form and an index in the other.
    if (w.size() == 3) {
        survival::QueueContainer* q = NeedQueue(e, error);
        if (!q) return false;
        int want = 0;
        if (!NeedInt(w[2], want, error)) return false;
        if (q->Count() != want)
            return error = "expected " + w[2] + " crafting entries, found " + std::to_string(q->Count()),
                   false;
        return true;
    }
    QueueElement* entry = NeedEntry(e, w[2], error);
    if (!entry) return false;
    // The match is exact, including spaces and the unit count, so the expected text depends on how
    // much time has passed in the scene.
    if (EntryText(*entry) != w[3])
        return error = "expected entry " + w[2] + " to read \"" + w[3] + "\", found \"" + EntryText(*entry) +
                       "\"",
               false;
    return true;
}

bool PrintQueue(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 2, 2, "print queue", error)) return false;
    survival::QueueContainer* q = NeedQueue(r.engine(), error);
    if (!q) return false;
    auto entries = q->Entries();
    r.out() << "crafting queue: " << entries.size() << " of " << q->m_MaxQueueLength << "\n";
    // The printed number is the position in Entries(), usable as INDEX in "craft cancel" and
    // "expect queue". A skipped entry leaves a gap in the numbers and does not shift the later
    // ones.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto* entry = dynamic_cast<QueueElement*>(entries[i]);
        if (!entry) continue;
        r.out() << "  " << i << " " << entry->ResultName() << " \"" << EntryText(*entry) << "\" "
                << (entry->m_ProgressBar ? engine::FormatNumber(entry->m_ProgressBar->fillAmount()) : "-")
                << " " << (entry->IsCrafting() ? "crafting" : "waiting") << "\n";
    }
    return true;
}

// A category or piece given by its index or by its name (the wheel's or its object's).
template <class T>
int IndexOf(const std::vector<T*>& items, const std::string& word) {
    // A number is taken as an index before any name is tried, and it is returned unchecked, so
    // "-5" or "99" comes back as it is and callers must test the range. A name that is itself a
    // number can't be found by name.
    if (auto k = engine::ParseInt(word)) return *k;
    // Empty slots are passed over but keep their position. When two items share a name, the first
    // one wins.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] && (items[i]->m_Name == word || items[i]->owner()->name == word))
            return static_cast<int>(i);
    // Callers reject this together with other out-of-range indexes.
    return -1;
}

survival::BuildingPlacer* NeedBuilder(engine::Engine& e, std::string& error) {
    auto* b = e.FindOfType<survival::BuildingPlacer>(true);
    if (!b) error = "there is no builder in the scene";
    return b;
}

// "build CATEGORY PIECE X Y Z HEADING [refused]": chosen on the wheel, then placed by the builder
// there (or, with "refused", expected to be turned down).
bool BuildPiece(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 7, 8, "build CATEGORY PIECE X Y Z HEADING [refused]", error)) return false;
    const bool wantRefusal = w.size() == 8;
    if (wantRefusal && w[7] != "refused")
        return error = "usage: build CATEGORY PIECE X Y Z HEADING [refused]", false;
    engine::Engine& e = r.engine();
    BuildingWheel* wheel = NeedWheel(e, error);
    // The builder is looked for only once the wheel is found, so the error names the first thing
    // missing.
    survival::BuildingPlacer* builder = wheel ? NeedBuilder(e, error) : nullptr;
    if (!builder) return false;
    // Plain pointers for IndexOf to search; the wheel keeps ownership. Empty slots are copied too,
    // so positions match those SelectCategory expects.
    std::vector<survival::BuildingCategory*> categories;
    for (auto& c : wheel->m_Categories) categories.push_back(c.get());
    const int category = IndexOf(categories, w[1]);
    // Index 0 is turned down along with -1 for an unknown name: with 4 categories, only 1 to 3 can
    // be built from. A slot in range may still be empty, hence the null test.
    if (category <= 0 || category >= static_cast<int>(categories.size()) ||
        !categories[static_cast<std::size_t>(category)])
        return error = "the building wheel has no category \"" + w[1] + "\" to build from", false;
    const int piece = IndexOf(categories[static_cast<std::size_t>(category)]->Entries(), w[2]);
    // Unlike categories, pieces may use index 0.
    if (piece < 0 ||
        piece >= static_cast<int>(categories[static_cast<std::size_t>(category)]->Entries().size()))
        return error = "the category \"" + w[1] + "\" has no piece \"" + w[2] + "\"", false;
    float x = 0, y = 0, z = 0, heading = 0;
    // All numbers are read and checked before the wheel is touched, so a malformed command leaves
    // the current selection alone. Evaluation stops at the first bad word, whose error is the one
    // reported.
    if (!NeedFloat(w[3], x, error) || !NeedFloat(w[4], y, error) || !NeedFloat(w[5], z, error) ||
        !NeedFloat(w[6], heading, error) || !NeedWithinWorld({x, y, z}, error))
        return false;
    // The category goes first because the piece index counts within it. Both choices stay on the
    // wheel after the command, whether or not the piece is placed.
    wheel->SelectCategory(category);
    wheel->SelectPiece(piece);
    // Taken after the selection, so a warning logged while choosing is not given as the reason for
    // a failed placement.
    const std::size_t logged = e.log.Captured().size();
    const bool placed = builder->PlaceAt({x, y, z}, heading);
    if (wantRefusal && placed) return error = "the piece was placed, not refused", false;
    if (!wantRefusal && !placed) return error = "the piece was not placed" + WhySince(e, logged), false;
    return true;
}

// "build wheel open|close", "build destroy TYPE INDEX".
bool BuildWheel(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 3, 3, "build wheel open|close", error)) return false;
    PlayerEventHandler* player = NeedPlayer(r.engine(), error);
    if (!player) return false;
    if (w[2] == "open") {
        // Goes through the player's activity, so the game's own conditions decide, and a refusal
        // fails the command. "expect wheel refused" is the form that expects one.
        if (!player->SelectBuildable.TryStart()) return error = "the building wheel did not open", false;
        return true;
    }
    if (w[2] == "close") {
        if (!player->SelectBuildable.TryStop()) return error = "the building wheel was not open", false;
        return true;
    }
    return error = "usage: build wheel open|close", false;
}

// The saver's record of the pieces of one type, in the order of their keys.
const SaveHutPreFebs::PieceList* RecordOf(engine::Engine& e, const std::string& typeName,
                                          std::string& error) {
    auto* saver = e.FindOfType<SaveHutPreFebs>(true);
    if (!saver) return error = "there is no building saver in the scene", nullptr;
    // Each kind pairs a type name with a pointer to the saver member that holds its list, so a
    // kind added to that table is found here with no change. The result points into the saver and
    // is valid only as long as the saver lives.
    for (const auto& kind : SaveHutPreFebs::Kinds())
        if (kind.typeName == typeName) return &(saver->*kind.list);
    return error = "\"" + typeName + "\" is not a type of piece the saver keeps", nullptr;
}

// The index is a position in the saver's list for that type, not in the scene, so "build destroy"
// and "expect piece" mean the same piece by the same number.
engine::Object* NeedRecordedPiece(engine::Engine& e, const std::string& typeName, const std::string& index,
                                  std::string& error) {
    const SaveHutPreFebs::PieceList* list = RecordOf(e, typeName, error);
    if (!list) return nullptr;
    int k = 0;
    if (!NeedInt(index, k, error)) return nullptr;
    if (k < 0 || k >= static_cast<int>(list->size()))
        return error = "no " + typeName + " number " + index + " was recorded", nullptr;
    engine::Object* piece = (*list)[static_cast<std::size_t>(k)].get();
    // A slot can outlast its piece. It then yields null and gets a message of its own, distinct
    // from an index that was never recorded.
    if (!piece) error = typeName + " number " + index + " is destroyed";
    return piece;
}

bool BuildDestroy(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 4, 4, "build destroy TYPE INDEX", error)) return false;
    engine::Object* piece = NeedRecordedPiece(r.engine(), w[2], w[3], error);
    if (!piece) return false;
    r.engine().Destroy(piece);
    return true;
}

// Pieces that really stand in the world: placement previews are left out, and so are those already
// marked for destruction that the engine can still find.
std::vector<survival::BuildingPiece*> LivePieces(engine::Engine& e) {
    std::vector<survival::BuildingPiece*> out;
    for (auto* p : e.FindAllOfType<survival::BuildingPiece>())
        if (!p->IsPreview() && !p->owner()->destroyPending()) out.push_back(p);
    return out;
}

bool ExpectPieces(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 4, 4, "expect pieces TYPE COUNT", error)) return false;
    int want = 0;
    if (!NeedInt(w[3], want, error)) return false;
    int found = 0;
    // Counts scene objects by name and does not consult the saver's lists, so it can be used to
    // check the world apart from the record.
    for (auto* p : LivePieces(r.engine())) found += p->owner()->name == w[2] ? 1 : 0;
    if (found != want)
        return error = "expected " + w[3] + " " + w[2] + " in the world, found " + std::to_string(found),
               false;
    return true;
}

bool ExpectPiece(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 8, 8, "expect piece TYPE INDEX X Y Z HEADING", error)) return false;
    engine::Object* piece = NeedRecordedPiece(r.engine(), w[2], w[3], error);
    if (!piece) return false;
    float x = 0, y = 0, z = 0, heading = 0;
    if (!NeedFloat(w[4], x, error) || !NeedFloat(w[5], y, error) || !NeedFloat(w[6], z, error) ||
        !NeedFloat(w[7], heading, error))
        return false;
    const engine::Vec3 at = piece->Position();
    // Only the turn about the vertical axis is compared; tilt is ignored.
    const float turned = survival::NormalizeHeading(piece->EulerAngles().y);
    constexpr float kClose = 1e-3f;
    // Headings wrap, so the shorter way round is what counts. Turned 359.9995 against an expected
    // 0 gives a raw difference of 359.9995, but 360 minus that is 0.0005, which is within the
    // tolerance of 0.001.
    const float headingOff = std::fabs(survival::NormalizeHeading(turned - heading));
    if (engine::Vec3::Distance(at, {x, y, z}) > kClose || std::min(headingOff, 360 - headingOff) > kClose)
        return error = "expected " + w[2] + " number " + w[3] + " at " + w[4] + " " + w[5] + " " + w[6] +
                       " heading " + w[7] + ", found " + engine::FieldCodec<engine::Vec3>::Text(at) +
                       " heading " + engine::FormatNumber(turned),
               false;
    return true;
}

bool ExpectWheel(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 3, 3, "expect wheel open|closed|refused", error)) return false;
    engine::Engine& e = r.engine();
    PlayerEventHandler* player = NeedPlayer(e, error);
    BuildingWheel* wheel = player ? NeedWheel(e, error) : nullptr;
    if (!wheel) return false;
    // Open needs both the player's activity running and the window showing. A wheel with no window
    // counts as closed.
    const bool open = player->SelectBuildable.Active() && wheel->m_Window && wheel->m_Window->IsOpen();
    if (w[2] == "open" || w[2] == "closed") {
        // One test serves both words: for "closed" the right side is false, so an open wheel gives
        // a mismatch and a closed one passes.
        if (open != (w[2] == "open"))
            return error = std::string("expected the building wheel to be ") + w[2] + ", but it is " +
                           (open ? "open" : "closed"),
                   false;
        return true;
    }
    if (w[2] == "refused") {
        // Checked first, so that a wheel already open is reported as such and not tried again.
        if (open) return error = "the building wheel is already open", false;
        // The only way to learn of a refusal is to try. If the wheel does open, it is stopped
        // again before failing, so that the check does not leave it open.
        if (player->SelectBuildable.TryStart()) {
            player->SelectBuildable.TryStop();
            return error = "the building wheel opened", false;
        }
        return true;
    }
    return error = "usage: expect wheel open|closed|refused", false;
}

bool PrintBuildings(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 2, 2, "print buildings", error)) return false;
    engine::Engine& e = r.engine();
    auto groups = e.FindAllOfType<survival::BuildingGroup>();
    r.out() << "buildings: " << groups.size() << "\n";
    for (auto* g : groups) {
        r.out() << "  " << g->owner()->Path() << ": " << g->PieceCount() << " pieces\n";
        for (const auto& ref : g->Pieces()) {
            survival::BuildingPiece* p = ref.get();
            // A group can still hold a reference to a piece that is gone; it is listed and skipped
            // before anything is read from it.
            if (!p) {
                r.out() << "    (destroyed)\n";
                continue;
            }
            std::vector<survival::BuildingHit> supports;
            // Only the yes or no is used here; the list is there because the call needs somewhere
            // to put its hits.
            const bool held = p->HasSupport(supports);
            // The piece it is attached to is named first, even if other support was found. Without
            // one, any support is shown as the ground, and no support as nothing.
            r.out() << "    " << p->owner()->name << " at "
                    << engine::FieldCodec<engine::Vec3>::Text(p->owner()->Position()) << " heading "
                    << engine::FormatNumber(p->Heading()) << ", rests on "
                    << (p->AttachedTo() ? p->AttachedTo()->owner()->name
                        : held          ? "the ground"
                                        : "nothing")
                    << "\n";
        }
    }
    return true;
}

}  // namespace

// Handlers see the command's own words in the list, so for "build wheel open" the argument is
// w[2]. Renaming a command to more or fewer words means changing the indexes and Usage counts in
// its handler.
void RegisterCraftingCommands(ScenarioRunner& runner) {
    runner.BeginSection("Crafting and building commands");
    runner.AddCommand(
        "craft",
        {{R"(`craft ITEM COUNT`)",
          R"(ask the crafting queue for COUNT of ITEM; fails when it is refused (`craft ITEM COUNT refused` expects the refusal))"},
         {R"(`craft cancel INDEX`)",
          R"(press the cancel button of queue entry INDEX: the unmade units' ingredients come back)"}},
        Craft);
    // The second help text is an ordinary literal with escaped quotes because its example holds a
    // closing bracket followed by a quote, which would end a raw string early.
    runner.AddCommand("expect queue",
                      {{R"(`expect queue COUNT`)", R"(the queue holds COUNT entries)"},
                       {R"(`expect queue INDEX "TEXT"`)",
                        "entry INDEX reads TEXT (\"5s (x3)\": seconds left of this unit, units left)"}},
                      ExpectQueue);
    runner.AddCommand(
        "print queue",
        {{R"(`print queue`)", R"(every entry: item, countdown text, progress, crafting or waiting)"}},
        PrintQueue);
    runner.AddCommand(
        "build",
        {{R"(`build CATEGORY PIECE X Y Z HEADING [refused]`)",
          R"(choose the piece on the building wheel and place it at X Y Z turned HEADING degrees; fails when it is refused (outside its zone, around the player; `refused` expects that))"}},
        BuildPiece);
    runner.AddCommand(
        "build wheel",
        {{R"(`build wheel open|close`)",
          R"(start or stop choosing a buildable (the wheel opens only with a building tool in hand and the inventory closed))"}},
        BuildWheel);
    runner.AddCommand(
        "build destroy",
        {{R"(`build destroy TYPE INDEX`)", R"(destroy the saved piece of that type name with that index)"}},
        BuildDestroy);
    runner.AddCommand(
        "expect pieces",
        {{R"(`expect pieces TYPE COUNT`)", R"(COUNT placed pieces of that type name stand in the world)"}},
        ExpectPieces);
    runner.AddCommand("expect piece",
                      {{R"(`expect piece TYPE INDEX X Y Z HEADING`)",
                        R"(the saved piece of that type and index stands there, turned so)"}},
                      ExpectPiece);
    runner.AddCommand("expect wheel",
                      {{R"(`expect wheel open|closed|refused`)",
                        R"(the building wheel is open or closed; `refused`: trying to open it is refused)"}},
                      ExpectWheel);
    runner.AddCommand("print buildings",
                      {{R"(`print buildings`)",
                        R"(every building group, its pieces, where they stand and what each rests on)"}},
                      PrintBuildings);
}

}  // namespace castaway
