/*
 * Carries signals from the handler to the event loop through a pipe held in file-wide variables,
 * so only one EndSignals may exist at a time. The constructor opens the pipe before it installs
 * the handlers, and the destructor undoes this in reverse. DieBySignal needs no such object.
 */
#include "qt/end_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace bextu {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The pipe's two ends; the handler writes into the second.
int pipeEnds[2] = {-1, -1};

extern "C" void OnSignal(int signal) {
  // The handler may interrupt code that is about to read errno, and write() can change it.
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  // A full pipe already holds a signal that ends the program: dropping this one loses nothing.
  [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &number, 1);
  errno = saved;
}

void SetAction(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

}  // namespace

EndSignals::EndSignals(std::function<void(int)> received) : received_(std::move(received)) {
  // Both ends are non-blocking: a full pipe cannot hang the handler, and the loop in readPipe()
  // ends once the pipe is empty.
  if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) qFatal("no pipe for the signals");
  notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { readPipe(); });
  for (int signal : kSignals) SetAction(signal, OnSignal);
}

EndSignals::~EndSignals() {
  // The default actions come back first, so that the handler cannot write to a closed descriptor.
  for (int signal : kSignals) SetAction(signal, SIG_DFL);
  notifier_.reset();
  close(pipeEnds[0]);
  close(pipeEnds[1]);
  pipeEnds[0] = pipeEnds[1] = -1;
}

void EndSignals::readPipe() {
  unsigned char number = 0;
  while (read(pipeEnds[0], &number, 1) == 1) received_(number);
}

void DieBySignal(int signal) {
  SetAction(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
  // Reached only if the signal did not end the process; the status follows the shells' custom, 143
  // for SIGTERM (15).
  std::_Exit(128 + signal);
}

}  // namespace bextu
