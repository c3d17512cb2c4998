#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Registry.h"

namespace survival {

class BuildingPiece;

// One choice of a building category: a name and the piece template it stands for.
class BuildingPieceEntry : public engine::Component {
public:
    static constexpr std::string_view TypeName = "BuildingPieceEntry";
    static void Reflect(engine::TypeBuilder<BuildingPieceEntry>& t);

    std::string m_Name;
    engine::Prefab m_Piece;  // the template the builder copies

    // The template's piece; null (and an error line) when the template has none.
    BuildingPiece* Piece() const;
    bool IsHighlighted() const { return m_Highlighted; }
    void SetHighlighted(bool on) { m_Highlighted = on; }

private:
    bool m_Highlighted = false;
};

}  // namespace survival
