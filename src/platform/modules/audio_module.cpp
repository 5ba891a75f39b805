// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/modules/audio_module.h"

#include "platform/modules/module_loader.h"

namespace krombix {

std::unique_ptr<ToneOutput> openAudioModule() {
    auto open = reinterpret_cast<decltype(&krombixOpenAudio)>(
        loadModuleEntry(kAudioModuleName, "krombixOpenAudio").entry);
    if (open == nullptr) return nullptr;
    return std::unique_ptr<ToneOutput>(open());
}

}  // namespace krombix
