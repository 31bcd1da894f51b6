#pragma once

// A value the instrument tells is kept only when two answers agree: a reply
// cut short, stale or of another moment reads like a value of its slot, and
// the same read again tells it. The value is read twice, and a third time
// when the two answers differ; the answer two of the three give is the value.
// One rule for every read that keeps what it reads (a library's or
// template's value lines, a user profile read whole, the memory summary).
class AgreedRead
{
public:
    enum class Outcome {
        Agreed,    // `*agreed` names an answer two agree on
        Unread,    // an answer did not read: no value
        Disagreed  // three answers, each another
    };

    // `read(i)` reads answer i (0, 1, 2) into the caller's slot i and says
    // whether it read; `same(i, j)` whether answers i and j agree.
    template <class Read, class Same>
    static Outcome twoOfThree(Read&& read, Same&& same, int* agreed)
    {
        if (!read(0) || !read(1))
            return Outcome::Unread;
        if (same(0, 1)) {
            *agreed = 0;
            return Outcome::Agreed;
        }
        if (!read(2))
            return Outcome::Unread;
        if (same(2, 0))
            *agreed = 0;
        else if (same(2, 1))
            *agreed = 1;
        else
            return Outcome::Disagreed;
        return Outcome::Agreed;
    }
};
