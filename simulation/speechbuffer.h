#pragma once

// The receiver's speech buffer: one phrase of at most 18 tokens' characters, spoken one
// token at a time. Appending beyond the capacity drops the excess, so no phrase can
// overrun it.
class SpeechBuffer
{
public:
    static constexpr int capacity = 18;

    void clear() { m_length = m_cursor = 0; }
    bool isEmpty() const { return m_cursor >= m_length; }
    void append(char c)
    {
        if (m_length < capacity)
            m_text[m_length++] = c;
    }
    // The next unread character, or 0 at the end; take() also moves past it.
    char peek() const { return isEmpty() ? 0 : m_text[m_cursor]; }
    char take() { return isEmpty() ? 0 : m_text[m_cursor++]; }
    // The whole phrase, read or not.
    int size() const { return m_length; }
    char at(int i) const { return m_text[i]; }

private:
    char m_text[capacity + 1] = {};
    int m_length = 0;
    int m_cursor = 0;
};
