// Event streams: a stream of items that ends either by completing or with an error, built from
// an event's add and remove operations, filtered, mapped, and subscribed to.
//
//   host::Observable<int> numbers = host::Observable<int>::FromEvent(
//       [&](host::Observer<int> o) { return hub.Add([o](int n) { o.onNext(n); }); },  // a token
//       [&](size_t token) { hub.Remove(token); });
//   host::Subscription s = numbers.Where([](int n) { return n > 0; })
//       .Select<std::string>([](int n) { return std::to_string(n); })
//       .Subscribe([](const std::string& text) { ... },
//                  [](const host::StreamError& error) { ... error->what() ... },
//                  [] { /* completed */ });
//   s.Dispose();   // unsubscribes (the event's handler is removed)
//
// A subscription receives nothing after it ends (an error, a completion or Dispose); an error
// or a completion also removes the event handler. Errors are exception objects handed over as
// values, never thrown, so streams work where exceptions are switched off. Everything runs on
// the thread that raises the event; nothing here locks.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>

namespace host {

using StreamError = std::shared_ptr<const std::exception>;

// The item of a stream that only signals.
struct Unit {};

template <class T>
struct Observer {
  std::function<void(const T&)> onNext;
  std::function<void(const StreamError&)> onError;
  std::function<void()> onCompleted;
};

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> dispose) : state_(std::make_shared<State>()) {
    state_->dispose = std::move(dispose);
  }
  // Ends the subscription; a second call does nothing.
  void Dispose() {
    if (!state_ || state_->disposed) return;
    state_->disposed = true;
    if (state_->dispose) std::exchange(state_->dispose, nullptr)();
  }
  bool isDisposed() const { return !state_ || state_->disposed; }

 private:
  struct State {
    std::function<void()> dispose;
    bool disposed = false;
  };
  std::shared_ptr<State> state_;
};

template <class T>
class Observable {
 public:
  using SubscribeFn = std::function<Subscription(Observer<T>)>;

  explicit Observable(SubscribeFn subscribe) : subscribe_(std::move(subscribe)) {}

  // Each subscription adds one handler (`add` returns a token for `remove`). The handler holds
  // `remove` until the subscription ends, so `remove` must not own the event's hub.
  template <class Add, class Remove>
  static Observable FromEvent(Add add, Remove remove) {
    return Observable([add, remove](Observer<T> observer) {
      // The observer's state is shared by the handler and the subscription, so a handler that
      // runs after the end (the hub copies its list) delivers nothing.
      auto live = std::make_shared<bool>(true);
      auto token = std::make_shared<std::optional<size_t>>();
      auto end = [live, token, remove]() {
        if (!*live) return;
        *live = false;
        if (*token) remove(**token);
      };
      Observer<T> guarded;
      guarded.onNext = [live, observer](const T& item) {
        if (*live && observer.onNext) observer.onNext(item);
      };
      guarded.onError = [live, observer, end](const StreamError& error) {
        if (!*live) return;
        end();
        if (observer.onError) observer.onError(error);
      };
      guarded.onCompleted = [live, observer, end]() {
        if (!*live) return;
        end();
        if (observer.onCompleted) observer.onCompleted();
      };
      *token = add(guarded);
      return Subscription(end);
    });
  }

  // Completes at once, with no item.
  static Observable Empty() {
    return Observable([](Observer<T> observer) {
      if (observer.onCompleted) observer.onCompleted();
      return Subscription([] {});
    });
  }

  Observable Where(std::function<bool(const T&)> predicate) const {
    SubscribeFn inner = subscribe_;
    return Observable([inner, predicate](Observer<T> observer) {
      Observer<T> filtered = observer;
      filtered.onNext = [observer, predicate](const T& item) {
        if (predicate(item) && observer.onNext) observer.onNext(item);
      };
      return inner(filtered);
    });
  }

  template <class U>
  Observable<U> Select(std::function<U(const T&)> map) const {
    return SelectOrError<U>([map](const T& item) -> std::variant<U, StreamError> { return map(item); });
  }

  // Maps each item to an item or to an error; an error ends the stream (and removes the event
  // handler underneath).
  template <class U>
  Observable<U> SelectOrError(std::function<std::variant<U, StreamError>(const T&)> map) const {
    SubscribeFn inner = subscribe_;
    return Observable<U>([inner, map](Observer<U> observer) {
      auto upstream = std::make_shared<Subscription>();
      auto done = std::make_shared<bool>(false);
      Observer<T> mapped;
      mapped.onNext = [observer, map, upstream, done](const T& item) {
        if (*done) return;
        std::variant<U, StreamError> result = map(item);
        if (auto* value = std::get_if<U>(&result)) {
          if (observer.onNext) observer.onNext(*value);
          return;
        }
        *done = true;
        upstream->Dispose();
        if (observer.onError) observer.onError(std::get<StreamError>(result));
      };
      mapped.onError = [observer, done](const StreamError& error) {
        if (*done) return;
        *done = true;
        if (observer.onError) observer.onError(error);
      };
      mapped.onCompleted = [observer, done]() {
        if (*done) return;
        *done = true;
        if (observer.onCompleted) observer.onCompleted();
      };
      *upstream = inner(mapped);
      if (*done) upstream->Dispose();
      return Subscription([upstream, done] {
        *done = true;
        upstream->Dispose();
      });
    });
  }

  Subscription Subscribe(std::function<void(const T&)> onNext,
                         std::function<void(const StreamError&)> onError = nullptr,
                         std::function<void()> onCompleted = nullptr) const {
    return subscribe_(Observer<T>{std::move(onNext), std::move(onError), std::move(onCompleted)});
  }

 private:
  template <class>
  friend class Observable;
  SubscribeFn subscribe_;
};

}  // namespace host
