// The level tools' readers of outside text: the design sheet's lines and the
// generator's level lists and preset text, as a designer may type or paste
// them. The first byte picks the reader; nothing may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/services/HeadlessServices.h"
#include "game/tools/LevelEditor.h"
#include "game/tools/ReadData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static engine::HeadlessServices services(1);
    static engine::Engine engine(services.services());
    static game::LevelEditor* editor =
        engine.CreateObject("LevelEditor")->AddComponent<game::LevelEditor>();
    static game::ReadData* reader = engine.CreateObject("ReadData")->AddComponent<game::ReadData>();
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
        case 0: {
            std::size_t start = 0;
            while (start <= text.size()) {
                const std::size_t end = text.find('\n', start);
                reader->ReadLine(text.substr(start, end - start));
                if (end == std::string_view::npos) break;
                start = end + 1;
            }
            break;
        }
        case 1: {
            const std::size_t cut = text.find('\n');
            editor->Generate(text.substr(0, cut), cut == std::string_view::npos
                                                      ? std::string_view{}
                                                      : text.substr(cut + 1));
            break;
        }
        default:
            editor->GeneratePreset(text);
            break;
    }
    editor->log->Clear();
    reader->log->Clear();
    services.log.Clear();
    return 0;
}
