#pragma once

#include <functional>
#include <string>

namespace twk::engine {

// An exclusive lock on the lock file of a site folder, held as long as the object lives, so
// that two generator runs never write one site at the same time.
class SiteLock {
  public:
    // Locks siteFolder + ".kvtwg.lock" (created when missing; a link there is refused). When
    // another run holds the lock, calls waiting once and waits until it is free. Throws
    // FileError when the lock file cannot be opened or locked.
    SiteLock(const std::string& siteFolder, const std::function<void()>& waiting);
    SiteLock(const SiteLock&) = delete;
    SiteLock& operator=(const SiteLock&) = delete;
    ~SiteLock();

    static constexpr const char* fileName = ".kvtwg.lock";

  private:
    int fd_ = -1;
};

} // namespace twk::engine
