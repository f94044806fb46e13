// Gives the process's standard output and standard error to files for the life of the record,
// as a script that starts the program with both redirected would, and restores them after.
// Through the C runtime's descriptors 1 and 2: on Windows its dup2 and close also set the
// handles GetStdHandle returns.
#pragma once

#include <string>

class streamCapture {
  public:
    // The files are made in folder: stdout.txt and stderr.txt.
    explicit streamCapture(const std::string& folder);
    ~streamCapture();
    streamCapture(const streamCapture&) = delete;
    streamCapture& operator=(const streamCapture&) = delete;

    // Leaves the process without a standard output, as a caller that closed it.
    void closeOutput();

    std::string output() const;
    std::string error() const;

  private:
    std::string outPath_, errPath_;
    int savedOut_ = -1, savedErr_ = -1;
};
