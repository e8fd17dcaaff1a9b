// Logins per second on one core: the whole decision of a login (find the account, check the
// digest against its Argon2id hash, stamp the login, list the rooms) on one thread, over an
// SQLite file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "server/login/LoginService.h"
#include "server/storage/Database.h"

namespace {

using namespace tw::server;

void BM_LoginWithArgon2id(benchmark::State& state) {
    char folder[] = "/tmp/tw_login_bench_XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        auto database = Database::open(std::string(folder) + "/server.sqlite3");
        LoginService service(*database, LoginSettings(), Clock::system());
        LoginRequest request;
        request.kind = LoginRequest::Kind::Register;
        request.nameValid = true;
        request.name = "bench";
        request.digest = "0123456789abcdef0123456789abcdef";
        request.face = 1;
        request.gender = 1;
        request.address = "127.0.0.1";
        if (service.handle(request).result != LoginOutcome::Result::Success) {
            state.SkipWithError("registration failed");
        }
        request.kind = LoginRequest::Kind::Login;
        for (auto _ : state) {
            const LoginOutcome outcome = service.handle(request);
            if (outcome.result != LoginOutcome::Result::Success) {
                state.SkipWithError("login failed");
                break;
            }
        }
        state.SetItemsProcessed(state.iterations());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoginWithArgon2id)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
