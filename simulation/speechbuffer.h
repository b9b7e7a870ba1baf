#pragma once

// The receiver's speech buffer: one phrase of at most 18 characters, spoken one token at a
// time. Appending beyond the capacity drops the excess, so no phrase can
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
    // The next unread character, moving past it; 0 at the end.
    char take() { return isEmpty() ? 0 : m_text[m_cursor++]; }

private:
    char m_text[capacity] = {};
    int m_length = 0;
    int m_cursor = 0;
};
