/*
 * Copies the command-line options into the setup a GameHost starts from, leaving openSound at its
 * default unless audio is asked for.
 */
#include "app/HostSetup.h"

#include "app/SoundDevice.h"

GameHostSetup HostSetupOf(const AppOptions& options) {
    GameHostSetup setup;
    setup.seed = options.seed;
    setup.dataDir = options.dataDir;
    setup.levelsDir = options.levelsDir;
    setup.scene.startLevel = options.level;
    setup.scene.developerMenu = options.developer;
    if (options.audio) setup.openSound = OpenSoundDevice;
    setup.remoteConfig = options.remoteConfig;
    setup.adFillPercent = options.adFillPercent;
    return setup;
}
