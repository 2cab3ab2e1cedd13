/*
 * Turns exceptions that escape a run into a message and an exit status; the specific handlers come
 * first because the general one would also catch a ScriptError.
 */
#include "app/StartErrors.h"

#include <iostream>

#include "app/Script.h"
#include "engine/storage/AssetError.h"

int RunReportingErrors(const std::function<int()>& run) {
    try {
        return run();
    } catch (const ScriptError& e) {
        std::cerr << "sandscan: " << e.what() << "\n";
        return 2;
    } catch (const AssetError& e) {
        std::cerr << "sandscan: asset error: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "sandscan: " << e.what() << "\n";
        return 1;
    }
}
