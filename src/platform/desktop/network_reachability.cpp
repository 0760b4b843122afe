/*
 * Decides whether a network exists by walking the list from getifaddrs, first in the constructor
 * and then repeatedly on a background thread. Check stores the answer in an atomic that readers
 * load without the lock; the mutex guards only the stop flag. The destructor sets that flag, wakes
 * the thread and joins it, so the thread never outlives the members it uses.
 */
#include "platform/desktop/network_reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace desktop {
namespace {

bool IsUsableAddress(const sockaddr* address) {
  if (!address) return false;
  if (address->sa_family == AF_INET) return true;
  if (address->sa_family == AF_INET6) {
    // A link-local address (fe80::/10) exists on every interface that is up and reaches nothing.
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    const unsigned char* bytes = v6->sin6_addr.s6_addr;
    // The prefix is ten bits long, so only the top two bits of the second byte count: fe80 and
    // febf are link-local, fec0 is not.
    return !(bytes[0] == 0xfe && (bytes[1] & 0xc0) == 0x80);
  }
  return false;
}

}  // namespace

bool HasNetworkInterface(const ifaddrs* list) {
  for (const ifaddrs* i = list; i; i = i->ifa_next) {
    const unsigned flags = i->ifa_flags;
    if ((flags & IFF_UP) == 0 || (flags & IFF_RUNNING) == 0 || (flags & IFF_LOOPBACK) != 0) continue;
    if (IsUsableAddress(i->ifa_addr)) return true;
  }
  return false;
}

NetworkReachability::NetworkReachability(std::chrono::milliseconds interval) {
  Check();
  // Started after the first check, so Check never runs on two threads at once and checked_ needs
  // no lock.
  thread_ = std::thread([this, interval] { Run(interval); });
}

NetworkReachability::~NetworkReachability() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void NetworkReachability::Check() {
  ifaddrs* list = nullptr;
  bool reachable = false;
  if (getifaddrs(&list) == 0) {
    reachable = HasNetworkInterface(list);
    freeifaddrs(list);
  }
  // The first check (in the constructor) sets the answer; later ones tell the listener of a change.
  if (reachable_.exchange(reachable, std::memory_order_relaxed) != reachable && checked_) NotifyChange();
  checked_ = true;
}

void NetworkReachability::Run(std::chrono::milliseconds interval) {
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, interval, [this] { return stopping_; })) {
    // Released for the check, so the destructor can set stopping_ meanwhile and NotifyChange does
    // not run under the lock.
    lock.unlock();
    Check();
    lock.lock();
  }
}

}  // namespace desktop
