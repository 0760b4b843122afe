// FacebookWrapper: the social wrapper's event hub. Publishing an event runs every handler of
// eventStream in the order added; a stream of one event class is built on the hub.
//
//   FacebookWrapper wrapper;
//   host::Subscription s = wrapper.EventStream<LoginEvent>().Subscribe(
//       [](const std::shared_ptr<const LoginEvent>& e) { ... },
//       [](const host::StreamError& error) { /* a FacebookException: error->what() */ });
//   wrapper.OnEventStream(std::make_shared<LoginEvent>(result, true));
//
// A successful event of the class is one item; an unsuccessful one ends the stream with a
// FacebookException made from the event's result; events of other classes pass by. The hub
// starts with one handler that does nothing, so publishing never lacks a target. Streams share
// the hub, so they stay safe to dispose after the wrapper is gone. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "host/event_stream.h"
#include "social/facebook_event.h"

class FacebookWrapper {
 public:
  using IFacebookEvent = Script::Common::FB::FacebookEvent::IFacebookEvent;
  using EventPtr = std::shared_ptr<const IFacebookEvent>;
  using Handler = std::function<void(const EventPtr&)>;

  // A multicast handler: handlers in the order added, each removable by its token.
  class Multicast {
   public:
    size_t Add(Handler handler) {
      handlers_.emplace_back(next_, std::move(handler));
      return next_++;
    }
    void Remove(size_t token) {
      for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
        if (it->first == token) {
          handlers_.erase(it);
          return;
        }
      }
    }
    void Invoke(const EventPtr& event) const {
      // A handler may add or remove handlers; this call runs the ones there when it began.
      const auto handlers = handlers_;
      for (const auto& entry : handlers) entry.second(event);
    }
    size_t Count() const { return handlers_.size(); }

   private:
    std::vector<std::pair<size_t, Handler>> handlers_;
    size_t next_ = 0;
  };

  FacebookWrapper() : eventStream(std::make_shared<Multicast>()) {
    eventStream->Add([](const EventPtr&) {});
  }

  const std::shared_ptr<Multicast> eventStream;

  template <class T>
  host::Observable<std::shared_ptr<const T>> EventStream() const {
    std::shared_ptr<Multicast> hub = eventStream;
    auto all = host::Observable<EventPtr>::FromEvent(
        [hub](host::Observer<EventPtr> observer) {
          return hub->Add([observer](const EventPtr& event) { observer.onNext(event); });
        },
        // Weak: the hub's handler holds this (through the subscription), and a strong hold
        // would keep the hub and an undisposed subscription alive for ever.
        [weak = std::weak_ptr<Multicast>(hub)](size_t token) {
          if (auto alive = weak.lock()) alive->Remove(token);
        });
    return all.Where([](const EventPtr& event) { return dynamic_cast<const T*>(event.get()) != nullptr; })
        .template SelectOrError<std::shared_ptr<const T>>(
            [](const EventPtr& event) -> std::variant<std::shared_ptr<const T>, host::StreamError> {
              if (!event->IsSuccess()) return std::make_shared<FacebookException>(event->Result());
              return std::dynamic_pointer_cast<const T>(event);
            });
  }

  void OnEventStream(const EventPtr& event) const { eventStream->Invoke(event); }
};
