#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"

namespace survival {

class BuildingPieceEntry;

// A category of the building wheel: a name and the piece entries below it, which it shows or
// hides as a whole, with one entry highlighted.
class BuildingCategory : public engine::Component {
public:
    static constexpr std::string_view TypeName = "BuildingCategory";
    static void Reflect(engine::TypeBuilder<BuildingCategory>& t);

    std::string m_Name;
    engine::Ref<engine::Object>
        m_PieceHolder;  // shown and hidden with the pieces; else the entries themselves

    BuildingCategory() = default;
    BuildingCategory(const BuildingCategory& other);

    // The piece entries below the category, in hierarchy order (hidden ones included).
    std::vector<BuildingPieceEntry*> Entries() const;

    bool ShowPieces() const { return m_ShowPieces; }
    void SetShowPieces(bool show);

    // Highlights the first entry (or none when there is none).
    void SelectFirst();
    // Highlights entry `index`; an index outside the entries highlights nothing.
    void SelectAt(int index);
    BuildingPieceEntry* HighlightedEntry() const { return m_Highlighted.get(); }
    std::string HighlightedName() const;

private:
    void Highlight(BuildingPieceEntry* entry);

    bool m_ShowPieces = true;
    engine::Ref<BuildingPieceEntry> m_Highlighted;
};

}  // namespace survival
