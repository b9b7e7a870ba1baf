#include "app/deploymentconfig.h"
#include "fuzz/fuzzfile.h"

#include <cstddef>
#include <cstdint>

// The deployment file as whoever deploys the viewer wrote it; no environment overrides.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = writeFuzzFile(QStringLiteral("Deployment.ini"), data, size);
    DeploymentConfig::read(path, QProcessEnvironment());
    return 0;
}
