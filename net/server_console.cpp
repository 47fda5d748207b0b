// SPDX-License-Identifier: GPL-2.0-or-later
#include "server_console.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <thread>

namespace {

// For answers that fit one packet.
bool OnePacket(const std::vector<std::string>&) {
    return true;
}

// Joins the texts of the packets in the order the result holds them; a packet from which
// AnswerText gets nothing adds nothing. Text that came before a failure is kept beside the error.
ServerAnswer Exchange(const ServerAddress& address, const std::string& packet,
                      const UdpExchangeOptions& options, const std::atomic<bool>* cancel) {
    const UdpExchangeResult result = ExchangePackets(address, packet, options, cancel);
    ServerAnswer answer;
    answer.roundTrip = result.roundTrip;
    answer.cancelled = result.outcome == UdpOutcome::kCancelled;
    answer.error = result.error;
    for (const std::string& packet : result.packets) {
        answer.text += AnswerText(packet).value_or("");
    }
    return answer;
}

}  // namespace

ServerAnswer AskStatus(const ServerAddress& address, const UdpExchangeOptions& options,
                       const std::atomic<bool>* cancel) {
    // The status fits one packet, which must come within the time-out.
    UdpExchangeOptions single = options;
    single.limit = options.timeout;
    single.complete = OnePacket;
    return Exchange(address, OutOfBandPacket("status"), single, cancel);
}

// Shares the indexes 0 to count - 1 among a limited number of threads and returns after all of
// them have ended. An empty string at i means that task i threw nothing. Tasks run at the same
// time, so each should write only to what belongs to its own index.
std::vector<std::string> RunEachAtOnce(std::size_t count,
                                       const std::function<void(std::size_t)>& task) {
    // Sized before a thread starts and never resized while they run, so workers can write their
    // separate elements without a lock.
    std::vector<std::string> failures(count);
    // The next task to run; each worker takes them in turn until none is left.
    std::atomic<std::size_t> next = 0;
    auto work = [&] {
        // The atomic increment hands each index to one worker. With three tasks and two workers,
        // they take 0 and 1, whoever finishes first takes 2, and later draws of 3 or more end the
        // loops.
        for (std::size_t i = next++; i < count; i = next++) {
            // An exception that left a thread's function would end the program, so each is turned
            // into text for its task. std::bad_alloc must come before its base class
            // std::exception.
            try {
                task(i);
            } catch (const std::bad_alloc&) {
                failures[i] = "Cfgwright could not ask the server: out of memory.";
            } catch (const std::exception& error) {
                failures[i] = std::string("Cfgwright could not ask the server: ") + error.what();
            } catch (...) {
                failures[i] = "Cfgwright could not ask the server: an unforeseen error.";
            }
        }
    };
    std::vector<std::thread> threads;
    std::string refused;  // why the system refused a thread
    try {
        const std::size_t wanted = std::min(count, kMostThreadsAtOnce);
        // Reserving first means that adding a thread never has to grow the vector, so a failure to
        // start one leaves the earlier ones in place to be joined. Those then work through all the
        // tasks.
        threads.reserve(wanted);
        while (threads.size() < wanted) {
            threads.emplace_back(work);
        }
    } catch (const std::system_error& error) {
        refused = error.what();
    } catch (const std::bad_alloc&) {
        refused = "out of memory";
    }
    for (std::thread& thread : threads) {
        // The workers use next, failures and task by reference, so they must end before this
        // function returns. Destroying a thread that was not joined would also end the program.
        thread.join();
    }
    // Without any thread no task ran: each tells why.
    for (std::size_t i = next; i < count; ++i) {
        // If even one worker ran, next has reached count by now and this loop does nothing.
        failures[i] =
            "Cfgwright could not ask the server: no thread could be started (" + refused + ").";
    }
    return failures;
}

std::vector<ServerAnswer> AskStatusOfEach(const std::vector<ServerAddress>& addresses,
                                          const UdpExchangeOptions& options,
                                          const std::atomic<bool>* cancel) {
    // One slot for each address lets every task write its own, and keeps the answers in the order
    // of the addresses however they finish.
    std::vector<ServerAnswer> answers(addresses.size());
    const std::vector<std::string> failures = RunEachAtOnce(addresses.size(), [&](std::size_t i) {
        answers[i] = AskStatus(addresses[i], options, cancel);
    });
    for (std::size_t i = 0; i < answers.size(); ++i) {
        if (!failures[i].empty()) {
            answers[i] = ServerAnswer{};
            answers[i].error = failures[i];
        }
    }
    return answers;
}

ServerAnswer AskConsole(const ServerAddress& address, const std::string& password,
                        const std::string& command, const UdpExchangeOptions& options,
                        const std::atomic<bool>* cancel) {
    const RconPacket packet = MakeRconPacket(password, command);
    // A command that can't be made into a packet is reported without sending anything.
    if (!packet.problem.empty()) {
        ServerAnswer answer;
        answer.error = packet.problem;
        return answer;
    }
    ServerAnswer answer = Exchange(address, packet.packet, options, cancel);
    // The refusal arrives as ordinary answer text, so it is turned into an error here, before a
    // caller can take it for the command's output.
    if (answer && IsBadPassword(answer.text)) {
        answer.badPassword = true;
        answer.error = "The server refused the password (Bad rcon_password.).";
    }
    return answer;
}

ServerAnswer AskVariables(const ServerAddress& address, const std::string& password,
                          std::map<std::string, std::string>& values, UdpExchangeOptions options,
                          const std::atomic<bool>* cancel) {
    // The options are a copy, so the list's own completeness test replaces the caller's without
    // changing theirs. values is written only when the answer succeeded.
    options.complete = IsVariableListComplete;
    ServerAnswer answer = AskConsole(address, password, "cvarlist", options, cancel);
    if (answer) {
        values = ParseCvarList(answer.text);
    }
    return answer;
}

std::string PushResult::Describe() const {
    switch (outcome) {
        case PushOutcome::kSet:
            return "set";
        case PushOutcome::kLatched:
            return "will be changed for next game: a map change is needed";
        case PushOutcome::kWriteProtected:
            return "write protected: the server keeps its value";
        case PushOutcome::kNoAnswer:
            return "no answer: " + answer;
        case PushOutcome::kRefused:
            break;
    }
    return "refused: " + answer;
}

PushResult PushValue(const ServerAddress& address, const std::string& password,
                     const std::string& name, const std::string& word,
                     const UdpExchangeOptions& options, const std::atomic<bool>* cancel) {
    // The result starts as a refusal with the word's problem as its reason; if there is one, it is
    // returned as it stands and nothing is sent.
    PushResult result{name, PushOutcome::kRefused, RconValueProblem(word)};
    if (!result.answer.empty()) {
        return result;
    }
    // The answer to a "set" fits one packet; one that succeeds is empty.
    UdpExchangeOptions single = options;
    single.complete = OnePacket;
    const ServerAnswer answer =
        AskConsole(address, password, "set " + name + " " + word, single, cancel);
    if (!answer) {
        // Whatever made AskConsole fail ends up here, so the error text is kept to tell the causes
        // apart.
        result.outcome = PushOutcome::kNoAnswer;
        result.answer = answer.error;
        return result;
    }
    result.answer = answer.text;
    while (!result.answer.empty() && result.answer.back() == '\n') {
        result.answer.pop_back();
    }
    // The classifier gets the answer as it came; the line ends are stripped only from the copy
    // kept for display.
    result.outcome = ClassifySetAnswer(name, answer.text);
    return result;
}
