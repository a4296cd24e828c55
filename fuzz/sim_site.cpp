// The simulator's site file (VELLIX_SIM_SITE or vellix-site.json beside the program).

#include "FuzzSupport.h"

#include "SimSite.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SimSite site;
    QString error;
    // The byte array borrows the input without copying it, so it is only valid during this call.
    const bool parsed =
        SimSite::fromJson(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)), &site, &error);
    FuzzSupport::require(parsed || !error.isEmpty(), "a refused site without a message");
    if (!parsed)
        return 0;
    for (int i = 0; i < site.devices.size(); ++i) {
        const SimDeviceConfig &device = site.devices.at(i);
        // Only a found index is required, not i itself, so two devices sharing an address and port
        // both pass.
        FuzzSupport::require(site.findDevice(device.address, device.port) >= 0, "a device of the site not found");
    }
    // The seed is discarded; the call just runs personSeed() on each parsed key.
    for (const SimPerson &person : qAsConst(site.persons))
        site.personSeed(person.key);
    return 0;
}
