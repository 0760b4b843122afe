// Event streams and the social wrapper's hub: items, completion, errors, filtering by class and
// the end of a subscription.
#include "host/event_stream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "social/facebook_wrapper.h"

namespace {

using Script::Common::FB::FacebookEvent::LoginEvent;
using Script::Common::FB::FacebookEvent::LogoutEvent;

// Flattens a stream's three callbacks into one ordered list, so a single comparison checks both
// the order and the number of calls. The callbacks hold this, so a Recorder has to stay alive and
// in place for as long as its subscription can fire.
struct Recorder {
  std::vector<std::string> seen;
  auto Next() {
    return [this](const auto&) { seen.push_back("item"); };
  }
  auto Error() {
    return [this](const host::StreamError& e) { seen.push_back(std::string("error:") + e->what()); };
  }
  auto Completed() {
    return [this] { seen.push_back("completed"); };
  }
};

host::LoginResult Failed(const std::string& error) {
  host::LoginResult result;
  result.error = error;
  return result;
}

TEST(EventStreamTest, EmptyCompletesAtOnce) {
  Recorder r;
  host::Observable<int>::Empty().Subscribe(r.Next(), r.Error(), r.Completed());
  EXPECT_EQ(r.seen, std::vector<std::string>{"completed"});
}

TEST(EventStreamTest, ItemsThenAnErrorEndTheStreamAndRemoveTheHandler) {
  FacebookWrapper wrapper;
  Recorder r;
  // Subscribing is what adds the handler: the count below is 2 where a wrapper without streams has
  // 1.
  host::Subscription s = wrapper.EventStream<LoginEvent>().Subscribe(r.Next(), r.Error(), r.Completed());
  EXPECT_EQ(wrapper.eventStream->Count(), 2u);  // the do-nothing handler and this stream's
  wrapper.OnEventStream(std::make_shared<LoginEvent>(host::LoginResult{}, true));
  wrapper.OnEventStream(std::make_shared<LogoutEvent>());  // another class passes by
  wrapper.OnEventStream(std::make_shared<LoginEvent>(host::LoginResult{}, true));
  // The failed login arrives as the stream's error, not as an item. Of the five events, the first
  // and third give items, the logout is filtered out, this one ends the stream and the fifth finds
  // no handler.
  wrapper.OnEventStream(std::make_shared<LoginEvent>(Failed("denied"), false));
  wrapper.OnEventStream(std::make_shared<LoginEvent>(host::LoginResult{}, true));
  EXPECT_EQ(r.seen, (std::vector<std::string>{"item", "item", "error:denied"}));
  // Nobody disposed s: the error alone took the handler away.
  EXPECT_EQ(wrapper.eventStream->Count(), 1u);

  // A later subscriber gets a fresh stream.
  Recorder later;
  // The returned subscription is dropped at once and the item still arrives, so letting go of it
  // does not unsubscribe.
  wrapper.EventStream<LoginEvent>().Subscribe(later.Next(), later.Error(), later.Completed());
  wrapper.OnEventStream(std::make_shared<LoginEvent>(host::LoginResult{}, true));
  EXPECT_EQ(later.seen, std::vector<std::string>{"item"});
}

TEST(EventStreamTest, DisposeStopsDelivery) {
  FacebookWrapper wrapper;
  Recorder r;
  host::Subscription s = wrapper.EventStream<LogoutEvent>().Subscribe(r.Next(), r.Error(), r.Completed());
  wrapper.OnEventStream(std::make_shared<LogoutEvent>());
  s.Dispose();
  // Disposing twice must be harmless: the count below stays at 1, so the do-nothing handler is not
  // removed by mistake.
  s.Dispose();
  wrapper.OnEventStream(std::make_shared<LogoutEvent>());
  EXPECT_EQ(r.seen, std::vector<std::string>{"item"});
  EXPECT_EQ(wrapper.eventStream->Count(), 1u);
  EXPECT_TRUE(s.isDisposed());
}

TEST(EventStreamTest, WhereAndSelect) {
  std::vector<std::function<void(int)>> handlers;
  auto numbers = host::Observable<int>::FromEvent(
      [&](host::Observer<int> o) {
        // The index serves as the removal token. Removal overwrites the slot with an empty handler
        // instead of erasing it, since erasing would shift the tokens handed out later.
        handlers.push_back([o](int n) { o.onNext(n); });
        return handlers.size() - 1;
      },
      [&](size_t token) { handlers[token] = [](int) {}; });
  std::vector<std::string> seen;
  numbers.Where([](const int& n) { return n % 2 == 0; })
      .Select<std::string>([](const int& n) { return "#" + std::to_string(n); })
      .Subscribe([&](const std::string& s) { seen.push_back(s); });
  for (int n = 1; n <= 5; ++n) handlers[0](n);
  EXPECT_EQ(seen, (std::vector<std::string>{"#2", "#4"}));
}

}  // namespace
