#include "CounterKeystream.h"

#include <cstring>

#include "Sha1Digest.h"

void Sha1Keystream(uint8_t* buffer, long long length, const char* key)
{
    if (length <= 0)
        return;
    Sha1State counter;
    Sha1Digest(counter, reinterpret_cast<const uint8_t*>(key), static_cast<long long>(std::strlen(key)), true);
    long long done = 0;
    while (done < length) {
        uint8_t counterBytes[20];
        for (int w = 0; w < 5; ++w)
            for (int b = 0; b < 4; ++b)
                counterBytes[4 * w + b] = static_cast<uint8_t>(counter.h[w] >> (8 * b));
        Sha1State block;
        Sha1Digest(block, counterBytes, 20, true);
        for (int w = 0; w < 5 && done < length; ++w)
            for (int b = 0; b < 4 && done < length; ++b)
                buffer[done++] ^= static_cast<uint8_t>(block.h[w] >> (8 * b));
        for (int w = 0; w < 5; ++w)
            if (++counter.h[w] != 0)
                break;
    }
}
