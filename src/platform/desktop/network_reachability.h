// Internet reachability on the desktop, read from the system's network state: reachable while
// some interface other than loopback is up and running with an IPv4 or a routable IPv6 address.
// A background thread checks every few seconds; the frame reads the last answer from an atomic,
// so it never waits, and a change is told to the change listener from that thread. This cannot
// tell a captive portal from the internet; it answers the question "is there a network at all".
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "host/reachability.h"

struct ifaddrs;

namespace desktop {

// True when the list holds an up, running, non-loopback interface with a usable address.
bool HasNetworkInterface(const ifaddrs* list);

class NetworkReachability : public host::Reachability {
 public:
  // Checks once at once, then every `interval` on its own thread.
  explicit NetworkReachability(std::chrono::milliseconds interval = std::chrono::seconds(3));
  ~NetworkReachability() override;
  NetworkReachability(const NetworkReachability&) = delete;
  NetworkReachability& operator=(const NetworkReachability&) = delete;

  bool IsInternetReachable() const override { return reachable_.load(std::memory_order_relaxed); }

 private:
  void Check();
  void Run(std::chrono::milliseconds interval);

  std::atomic<bool> reachable_{false};
  bool checked_ = false;  // written by the constructor, then by the checking thread only
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace desktop
