// The social wrapper on the in-memory social client: every handler on fixture responses, the
// shared list, the app-request deletes, the cursor, login streams, and hostile input.
#include "social/fb_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/memory_preferences.h"
#include "engine/preferences.h"
#include "host/service_settings.h"
#include "host/social_client.h"
#include "services/memory_social_client.h"
#include "settings/save_load_manager.h"
#include "social/uri_params.h"

namespace {

using Script::Common::FB::FacebookEvent::LoginEvent;

// Installs in-memory preferences and an in-memory social client as the process-wide current ones,
// so each test starts with no stored cursor and no session. fb_ is declared last and is therefore
// destroyed first, while the client and the preferences still exist.
class FBManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    eng::SetCurrentPreferences(&prefs_);
    host::SetCurrentSocialClient(&client_);
  }
  void TearDown() override {
    host::SetCurrentSocialClient(nullptr);
    eng::SetCurrentPreferences(nullptr);
  }
  // Logs in on the client directly, without going through fb_, so a test can begin with a session
  // and an untouched wrapper. The answer is only delivered by Pump, so both calls are needed.
  void LogIn(std::vector<std::string> permissions = {"public_profile", "user_friends"}) {
    client_.LogInWithReadPermissions(permissions, nullptr);
    client_.Pump();
  }
  // Delivers answers until none is left (an answer may ask for more).
  void Settle() {
    // One round is not enough where an answer triggers another request, as a login does with its
    // avatar query. The fixed count also guarantees an end if answers kept asking for more.
    for (int i = 0; i < 8; ++i) client_.Pump();
  }
  // Counts queries of one method whose path starts with the prefix. The empty default matches
  // every path, so Queries(GET) counts all reads.
  int Queries(host::HttpMethod method, const std::string& prefix = "") const {
    int n = 0;
    for (const auto& q : client_.queries())
      n += q.method == method && q.path.compare(0, prefix.size(), prefix) == 0;
    return n;
  }
  // A response with a body and no error text, so the handler has to judge the body itself.
  static host::GraphResult Raw(std::string raw) {
    host::GraphResult r;
    r.rawResult = std::move(raw);
    return r;
  }

  eng::MemoryPreferences prefs_;
  services::MemorySocialClient client_;
  FBManager fb_;
};

TEST_F(FBManagerTest, FirstInitActivatesAndRaisesOnce) {
  int raised = 0;
  host::Subscription s = fb_.InitObservable().Subscribe([&](const host::Unit&) { raised++; });
  fb_.FirstInit();
  EXPECT_EQ(raised, 0) << "answers come from the frame loop";
  Settle();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(client_.activations(), 1);
  fb_.FirstInit();  // initialised: activates, raises nothing
  Settle();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(client_.activations(), 2);
}

TEST_F(FBManagerTest, LoginPublishesAndAsksForTheAvatar) {
  std::vector<std::string> seen;
  std::string avatar;
  fb_.GetAvatarLinkSuccessAction = [&](const std::string& url) { avatar = url; };
  host::Subscription s = fb_.Login().Subscribe(
      [&](const std::shared_ptr<const LoginEvent>& e) {
        seen.push_back(e->LoginResult().accessToken ? "login " + e->LoginResult().accessToken->userId
                                                    : "login");
      },
      [&](const host::StreamError& e) { seen.push_back(std::string("error ") + e->what()); });
  // The login was asked for before the client is initialised, and its result still has to arrive
  // once Settle delivers the answers.
  client_.Init(nullptr);
  Settle();
  EXPECT_EQ(seen, std::vector<std::string>{"login 100000000000001"});
  EXPECT_EQ(avatar, "https://graph.local/100000000000001/picture.png");
  EXPECT_TRUE(fb_.IsLogin());
  EXPECT_EQ(fb_.UserId(), "100000000000001");
  ASSERT_FALSE(client_.queries().empty());
  // Nothing here calls GetAvatarLink: the successful login asked for the picture itself, which is
  // also how the avatar callback got its address.
  EXPECT_EQ(client_.queries().back().path, "/me/?fields=picture.width(100).height(100),name");

  // Logged in: an empty stream that completes at once.
  bool completed = false;
  int items = 0;
  // There is no Pump between subscribing and the expectation, so the completion has to happen
  // inside Subscribe itself. A caller may see its completed callback run before it holds the
  // subscription.
  fb_.Login().Subscribe([&](const auto&) { items++; }, nullptr, [&] { completed = true; });
  EXPECT_TRUE(completed);
  EXPECT_EQ(items, 0);
}

TEST_F(FBManagerTest, LoginErrorEndsTheStreamAndCancelIsSilent) {
  client_.graph().loginCancelled = true;
  std::vector<std::string> seen;
  // Works on any login stream and records all three callbacks, so an unexpected completion would
  // show up as an extra entry.
  auto record = [&](host::Observable<std::shared_ptr<const LoginEvent>> stream) {
    return stream.Subscribe(
        [&](const auto&) { seen.push_back("item"); },
        [&](const host::StreamError& e) { seen.push_back(std::string("error:") + e->what()); },
        [&] { seen.push_back("completed"); });
  };
  host::Subscription a = record(fb_.Login());
  Settle();
  EXPECT_TRUE(seen.empty()) << "a cancelled login publishes nothing";
  // The cancelled attempt left the first stream open. The next login is started by FirstLogin, not
  // by a new subscription, yet its error reaches that same stream, exactly once and with no
  // completion after it.
  client_.graph().loginCancelled = false;
  client_.graph().loginError = "Network unreachable";
  eng::LogCapture log;
  fb_.FirstLogin();
  Settle();
  EXPECT_EQ(seen, std::vector<std::string>{"error:Network unreachable"});
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Login Error:'Network unreachable'"));
}

TEST_F(FBManagerTest, LoginAndLogoutSignalsOnTheirStreams) {
  int loginFB = 0, logout = 0;
  host::Subscription a = fb_.LoginFBObservable().Subscribe([&](const host::Unit&) { loginFB++; });
  host::Subscription b = fb_.LogoutObservable().Subscribe([&](const host::Unit&) { logout++; });
  // The signal is raised by hand. The LogIn that follows goes straight to the client and adds
  // nothing, so the count stays at 1; it only gives Logout a session to end.
  fb_.OnLoginFBObservable();
  LogIn();
  fb_.Logout();
  EXPECT_EQ(loginFB, 1);
  EXPECT_EQ(logout, 1);
  EXPECT_FALSE(client_.IsLoggedIn());
}

TEST_F(FBManagerTest, InvitationsAndTheirOutcomes) {
  std::vector<std::string> seen;
  fb_.SendInviteSuccessAction = [&] { seen.push_back("sent"); };
  fb_.SendInviteCancelledAction = [&] { seen.push_back("cancelled"); };
  fb_.SendInviteFailAction = [&](const std::string& e) { seen.push_back("fail:" + e); };
  fb_.SendInvite("level=3");
  // Passes explicit recipients, which end up in the request's to field. SendInvite without a list
  // leaves that field unset, which is different from an empty list.
  fb_.Send50InviteWithHandle("gift", {"a", "b"});
  Settle();
  client_.graph().inviteCancelled = true;
  fb_.SendInvite("x", {"c"});
  Settle();
  // inviteCancelled is still set here, so the last entry also shows that an error takes precedence
  // over a cancel.
  client_.graph().inviteError = "Too many requests";
  eng::LogCapture log;
  fb_.SendInvite("y");
  Settle();
  EXPECT_EQ(seen, (std::vector<std::string>{"sent", "sent", "cancelled", "fail:Too many requests"}));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "SendInvite Error:'Too many requests'"));
  // Four invitations were asked for, but only the two that succeeded were recorded; the cancelled
  // and the failed one leave nothing behind.
  ASSERT_EQ(client_.sentRequests().size(), 2u);
  const host::AppRequestParams& first = client_.sentRequests()[0];
  EXPECT_EQ(first.message, "Come to play with me.");
  EXPECT_FALSE(first.to.has_value());
  EXPECT_EQ(first.maxRecipients, 50);
  EXPECT_EQ(first.data, "level=3");
  EXPECT_EQ(first.title, "");
  EXPECT_TRUE(first.filters.empty() && first.excludeIds.empty());
  EXPECT_EQ(client_.sentRequests()[1].to, (std::vector<std::string>{"a", "b"}));
}

TEST_F(FBManagerTest, AppLinkReadsEveryRequestAndDeletesEachOne) {
  LogIn();
  // One request with data, one with empty data, and one whose identifier contains path and query
  // characters. The second is not handed to the callback but is deleted all the same.
  client_.graph().appRequests = {
      {"r1", "9", "Ada", "gift:5"}, {"r2", "9", "Ada", ""}, {"../me/friends?x", "9", "Bao", "gift:1"}};
  // The identifiers in the link, 1 and 2, match none of the stored requests. The link only
  // triggers the query; what is received and deleted comes from the query's answer.
  client_.graph().appLinkUrl = "https://fb.me/creasely?target_url=x&request_ids=1,2&ref=notif";
  std::vector<std::string> received;
  fb_.AppRequestSuccessAction = [&](const FBManager::NodeList& list) {
    // Copies the text out during the callback, because the list belongs to the manager and a later
    // query refills it.
    for (const auto& node : list) received.push_back(node["id"].Value() + "=" + node["data"].Value());
  };
  fb_.CheckAppLink();
  Settle();
  EXPECT_EQ(Queries(host::HttpMethod::GET, "/me/apprequests?fields=created_time,data,from"), 1);
  EXPECT_EQ(received, (std::vector<std::string>{"r1=gift:5", "../me/friends?x=gift:1"}));
  std::vector<std::string> deleted;
  for (const auto& q : client_.queries()) {
    if (q.method == host::HttpMethod::DELETE) deleted.push_back(q.path);
  }
  // Every request, read or not; the hostile identifier stays one path segment.
  EXPECT_EQ(deleted, (std::vector<std::string>{"r1", "r2", "..%2Fme%2Ffriends%3Fx"}));
  // Empty only if the escaped third path was also matched back to its request, so the escaping
  // loses nothing.
  EXPECT_TRUE(client_.graph().appRequests.empty());
}

TEST_F(FBManagerTest, AppLinkWithoutRequestsQueriesNothing) {
  LogIn();
  std::vector<std::string> fails;
  fb_.AppRequestFailAction = [&](const std::string& e) { fails.push_back(e); };
  // A link with other parameters and an empty link both count as carrying no request, and each
  // reports the failure once.
  for (const std::string& url : {std::string("https://fb.me/creasely?ref=notif"), std::string("")}) {
    client_.graph().appLinkUrl = url;
    fb_.CheckAppLink();
    Settle();
  }
  // This link does contain request_ids, but its padding alone is kMaxLinkBytes long, so the whole
  // exceeds the limit. It is dropped without a query and without a callback, which is why fails
  // still holds two entries, not three.
  client_.graph().appLinkUrl =
      "https://fb.me/?request_ids=1&pad=" + std::string(FBManager::kMaxLinkBytes, 'a');
  fb_.CheckAppLink();
  Settle();
  EXPECT_EQ(fails, (std::vector<std::string>{"No app request.", "No app request."}));
  EXPECT_EQ(Queries(host::HttpMethod::GET), 0);
}

TEST_F(FBManagerTest, ListHandlersShareOneListThatTheNextQueryClears) {
  LogIn();
  // Makes the likes query answer with exactly one entry, a size that differs from the two friends,
  // so a list that was appended to instead of cleared would show.
  client_.graph().likedPages = {host::CurrentServiceSettings().likedPageId};
  const FBManager::NodeList* friendsList = nullptr;
  size_t friendsCount = 0;
  fb_.GetAllFriendsSuccessAction = [&](const FBManager::NodeList& list) {
    // The address is kept past the callback to compare identity later. That works only because the
    // list lives in fb_ and not in the callback's frame. The size is copied at once, since the
    // next query changes it.
    friendsList = &list;
    friendsCount = list.size();
  };
  const FBManager::NodeList* likesList = nullptr;
  fb_.CheckUserLike = [&](const FBManager::NodeList& list) { likesList = &list; };
  fb_.GetAllFriends();
  Settle();
  EXPECT_EQ(friendsCount, 2u);
  EXPECT_EQ(client_.queries().back().path,
            "/me/friends?fields=id,name,picture.width(40).height(40)&limit=100");
  fb_.CheckUserLikes();
  Settle();
  // Unlike the other query paths, this one has no leading slash.
  EXPECT_EQ(client_.queries().back().path, "me/likes/" + host::CurrentServiceSettings().likedPageId);
  ASSERT_EQ(likesList, friendsList) << "the same list object";
  EXPECT_EQ(likesList->size(), 1u) << "cleared and refilled";
  EXPECT_EQ((*likesList)[0]["id"].Value(), host::CurrentServiceSettings().likedPageId);
}

TEST_F(FBManagerTest, FriendsWithoutPermissionAskOnceThenFail) {
  client_.graph().deniedPermissions = {"user_friends"};
  std::vector<std::string> fails;
  fb_.GetAllFriendsFailAction = [&](const std::string& e) { fails.push_back(e); };
  // There is no session yet, so this first asks for a login with the permission. The user refuses
  // user_friends, and the manager then reports failure instead of asking again or sending the
  // query.
  fb_.GetAllFriends();
  Settle();
  EXPECT_EQ(fails, std::vector<std::string>{"Dont have permission."});
  EXPECT_EQ(Queries(host::HttpMethod::GET), 0);
  ASSERT_TRUE(client_.CurrentAccessToken());
  // The token exists, so the login itself went through; only the refused permission is absent from
  // it.
  EXPECT_EQ(client_.CurrentAccessToken()->permissions, (std::vector<std::string>{"public_profile", "email"}));
}

TEST_F(FBManagerTest, InvitableFriendsPageWithTheStoredCursor) {
  LogIn();
  // 120 friends at 50 a page give pages of 50, 50 and 20. The third has no successor, so the
  // stored cursor is emptied and the fourth call starts from the beginning with 50 again.
  client_.graph().invitableFriends.resize(120, services::SocialFriend{"id", "Friend", "p"});
  size_t pageSize = 0;
  fb_.GetInvitableFriendsSuccessAction = [&](const FBManager::NodeList& list) { pageSize = list.size(); };
  const std::string first = "/me/invitable_friends?fields=id,name,picture.width(40).height(40)&limit=50";
  std::vector<size_t> pages;
  for (int i = 0; i < 4; ++i) {
    fb_.GetInvitableFriends();
    Settle();
    pages.push_back(pageSize);
  }
  EXPECT_EQ(pages, (std::vector<size_t>{50, 50, 20, 50}));
  const auto& q = client_.queries();
  ASSERT_EQ(q.size(), 4u);
  EXPECT_EQ(q[0].path, first);
  EXPECT_EQ(q[1].path, first + "&after=c50");
  EXPECT_EQ(q[2].path, first + "&after=c100");
  EXPECT_EQ(q[3].path, first) << "no next page: the cursor was emptied";
  // The fourth call fetched the first page again, so the cursor it stored points to entry 50 once
  // more.
  EXPECT_EQ(SaveLoadManager::LoadFBNextInvitableFriends(), "c50");
}

TEST_F(FBManagerTest, AHostileCursorIsEscapedAndAFailureStartsOver) {
  LogIn();
  // Put into the path unescaped, this value would add a second limit, change the path and cut the
  // rest off at the hash sign. Escaped, it stays the value of one parameter.
  SaveLoadManager::SaveFBNextInvitableFriends("x&limit=5000/../../me?y=1 #");
  std::vector<std::string> fails;
  fb_.GetInvitableFriendsFailAction = [&](const std::string& e) { fails.push_back(e); };
  eng::LogCapture log;
  fb_.GetInvitableFriends();
  Settle();
  EXPECT_EQ(client_.queries().back().path,
            "/me/invitable_friends?fields=id,name,picture.width(40).height(40)&limit=50"
            "&after=x%26limit%3D5000%2F..%2F..%2Fme%3Fy%3D1%20%23");
  EXPECT_EQ(fails, std::vector<std::string>{"(#100) Invalid cursor."});
  // The failure clears the stored cursor. Otherwise each later call would send the same bad cursor
  // and fail again.
  EXPECT_EQ(SaveLoadManager::LoadFBNextInvitableFriends(), "");
  EXPECT_FALSE(log.Contains(eng::LogLevel::Info, "Error:")) << "this failure is not logged";
}

TEST_F(FBManagerTest, AvatarAndShare) {
  LogIn();
  std::string avatar;
  fb_.GetAvatarLinkSuccessAction = [&](const std::string& url) { avatar = url; };
  fb_.GetAvatarLink();
  Settle();
  EXPECT_EQ(avatar, client_.graph().pictureUrl);

  std::vector<std::string> shares;
  // Success and cancel both arrive through this one callback; the cancelled flag tells them apart.
  fb_.GetShareResult = [&](const host::ShareResult& r) {
    shares.push_back(r.cancelled ? "cancelled" : r.postId);
  };
  fb_.ShareFacebook();
  Settle();
  // Only the second share is cancelled, so the two results come back in the order they were asked
  // for: a post identifier, then the cancel.
  client_.graph().shareCancelled = true;
  fb_.ShareFacebook();
  Settle();
  ASSERT_EQ(shares.size(), 2u);
  EXPECT_FALSE(shares[0].empty());
  EXPECT_EQ(shares[1], "cancelled");
  const host::ServiceSettings& settings = host::CurrentServiceSettings();
  const auto& share = client_.shares()[0];
  EXPECT_EQ(share.url, settings.shareLink);
  EXPECT_EQ(share.title, settings.shareTitle);
  EXPECT_EQ(share.description, "Lets have a great adventure.");
  EXPECT_EQ(share.picture, settings.sharePicture);
  EXPECT_EQ(share.mode, host::ShareDialogMode::FEED);
}

// Fixture responses for each list handler: a missing "data" gives an empty list (for the likes
// query, no callback); an error text goes to the fail callback with its log line.
TEST_F(FBManagerTest, HandlersOnFixtureResponses) {
  LogIn();
  // One scripted answer and what it should cause. The prefix selects the query that gets the
  // response, and ask is the call that sends that query.
  struct Case {
    const char* name;
    std::string prefix;
    host::GraphResult response;
    std::function<void()> ask;
    const char* expect;   // what the callbacks saw
    const char* logLine;  // "" for none
  };
  // All callbacks append to the same string, so a second or misplaced callback spoils the
  // comparison as surely as an absent one.
  std::string seen;
  fb_.GetAllFriendsSuccessAction = [&](const FBManager::NodeList& l) {
    seen += "friends:" + std::to_string(l.size());
  };
  fb_.GetAllFriendsFailAction = [&](const std::string& e) { seen += "friends-fail:" + e; };
  fb_.CheckUserLike = [&](const FBManager::NodeList& l) { seen += "likes:" + std::to_string(l.size()); };
  fb_.AppRequestSuccessAction = [&](const FBManager::NodeList& l) {
    seen += "requests:" + std::to_string(l.size());
  };
  fb_.AppRequestFailAction = [&](const std::string& e) { seen += "requests-fail:" + e; };
  fb_.GetAvatarLinkSuccessAction = [&](const std::string& url) { seen += "avatar:" + url; };
  fb_.GetAvatarLinkFailAction = [&](const std::string& e) { seen += "avatar-fail:" + e; };
  fb_.GetInvitableFriendsSuccessAction = [&](const FBManager::NodeList& l) {
    seen += "invitable:" + std::to_string(l.size());
  };
  fb_.GetInvitableFriendsFailAction = [&](const std::string& e) { seen += "invitable-fail:" + e; };
  host::GraphResult error;
  error.error = "(#4) Rate limited";
  // The requests query is sent only when the current link carries request_ids, so the link is set
  // right before each check.
  auto requests = [&] {
    client_.graph().appLinkUrl = "https://fb.me/?request_ids=7";
    fb_.CheckAppLink();
  };
  // Some outcomes are easy to get wrong. A likes error goes to the friends fail callback, with the
  // same log text as the requests. Requests whose data is a number or an object are left out, so
  // two entries give a list of 0. A malformed invitable answer fails without a log line. The 5000
  // nested brackets are balanced JSON and are still refused for their depth, and the quoted text
  // of kMaxBytes characters is 2 bytes over the limit because of its quotes.
  const std::vector<Case> cases = {
      {"friends, no data", "/me/friends", Raw("{}"), [&] { fb_.GetAllFriends(); }, "friends:0", ""},
      {"friends, error", "/me/friends", error, [&] { fb_.GetAllFriends(); }, "friends-fail:(#4) Rate limited",
       "Apprequest Error:'(#4) Rate limited'"},
      {"likes, no data", "me/likes/", Raw("{\"paging\":{}}"), [&] { fb_.CheckUserLikes(); }, "", ""},
      {"likes, error", "me/likes/", error, [&] { fb_.CheckUserLikes(); }, "friends-fail:(#4) Rate limited",
       "Apprequest Error:'(#4) Rate limited'"},
      {"requests, no data", "/me/apprequests", Raw("[]"), requests, "requests:0", ""},
      {"requests, data not text", "/me/apprequests",
       Raw(R"({"data":[{"id":"a","data":5},{"id":"b","data":{"x":1}}]})"), requests, "requests:0", ""},
      {"requests, error", "/me/apprequests", error, requests, "requests-fail:(#4) Rate limited",
       "Apprequest Error:'(#4) Rate limited'"},
      {"avatar, no picture", "/me/?", Raw(R"({"name":"x"})"), [&] { fb_.GetAvatarLink(); }, "avatar:", ""},
      {"avatar, error", "/me/?", error, [&] { fb_.GetAvatarLink(); }, "avatar-fail:(#4) Rate limited",
       "AvatarQuery  Error:'(#4) Rate limited'"},
      {"invitable, no paging", "/me/invitable_friends", Raw(R"({"data":[{"id":"1"}]})"),
       [&] { fb_.GetInvitableFriends(); }, "invitable:1", ""},
      {"invitable, not JSON", "/me/invitable_friends", Raw("{\"data\":["), [&] { fb_.GetInvitableFriends(); },
       "invitable-fail:Malformed response.", ""},
      {"friends, too deep", "/me/friends", Raw(std::string(5000, '[') + std::string(5000, ']')),
       [&] { fb_.GetAllFriends(); }, "friends-fail:Malformed response.",
       "Apprequest Error:'Malformed response.'"},
      {"avatar, too large", "/me/?", Raw("\"" + std::string(host::JsonNode::kMaxBytes, 'a') + "\""),
       [&] { fb_.GetAvatarLink(); }, "avatar-fail:Malformed response.",
       "AvatarQuery  Error:'Malformed response.'"},
  };
  for (const Case& c : cases) {
    // Several cases share a prefix, so the answer scripted for the previous one must go before the
    // next is added.
    client_.ClearScriptedResponses();
    client_.ScriptResponse(c.prefix, c.response);
    seen.clear();
    // A fresh capture for each case, because the same log text is expected in several and an
    // earlier line must not satisfy a later case.
    eng::LogCapture log;
    c.ask();
    Settle();
    EXPECT_EQ(seen, c.expect) << c.name;
    // With an empty logLine nothing is looked up; the log is compared only for cases that name a
    // line.
    if (*c.logLine) {
      EXPECT_TRUE(log.Contains(eng::LogLevel::Info, c.logLine)) << c.name;
    }
  }
}

TEST(UriParamsTest, MatchesThePattern) {
  using Map = std::map<std::string, std::string>;
  // Either a question mark or an ampersand opens a parameter, even without a query before it. The
  // key runs to the first equals sign, so a second question mark becomes part of it, and a pair
  // with an empty key is dropped. The value stops at the next equals sign, ampersand or hash, so
  // v=w gives v, while b=2 after the fragment is still read. A repeated key keeps its first value,
  // a broken percent sequence stays as written and a plus is not turned into a space.
  const std::vector<std::pair<std::string, Map>> cases = {
      {"https://fb.me/x?request_ids=1%2C2&ref=notif", {{"request_ids", "1,2"}, {"ref", "notif"}}},
      {"https://fb.me/x?a=1#frag&b=2", {{"a", "1"}, {"b", "2"}}},
      {"?a?b=c", {{"a?b", "c"}}},
      {"?=x&&k=&=&m=v=w", {{"k", ""}, {"m", "v"}}},
      {"no query at all", {}},
      {"?a=1&a=2", {{"a", "1"}}},
      {"?%zz=%4", {{"%zz", "%4"}}},
      {"&n%20ame=v+al%41", {{"n ame", "v+alA"}}},
  };
  for (const auto& [url, expected] : cases) EXPECT_EQ(UriParams::GetParams(url), expected) << url;
  // Letters, digits and the marks - _ . ~ stay as they are. A space becomes %20 and not a plus,
  // which matches GetParams leaving a plus alone.
  EXPECT_EQ(UriParams::EscapeDataString("a-Z_0.~ /?&=%"), "a-Z_0.~%20%2F%3F%26%3D%25");
}

}  // namespace
