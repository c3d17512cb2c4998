// The item database: items, properties, recipes.
#include "fuzz/FuzzContent.h"
#include "platform/survival/ItemDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::Content content({});
    std::string error;
    auto db = survival::ItemDatabase::FromFile(content.Put("items.json", data, size), "fuzz", error);
    // A database that loads need not hold "Wood", so the look-up is tried on both a hit and a
    // miss.
    if (db)
        for (int i = 0; i < 4; ++i) (void)db->GetItemByName("Wood");
    return 0;
}
