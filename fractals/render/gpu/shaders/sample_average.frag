// The sums of a still picture's samples to their average, rounded as the CPU
// rounds its own: (sum + count / 2) / count in whole numbers.
uniform sampler2D u_sums;
uniform int u_count;
out vec4 o_colour;

void main()
{
    vec3 sums = texelFetch(u_sums, ivec2(gl_FragCoord.xy), 0).rgb;
    // Half a level more keeps the quotient off a whole number, whatever the
    // division's rounding.
    vec3 average = floor((sums + float(u_count / 2) + 0.5) / float(u_count));
    o_colour = vec4(average / 255.0, 1.0);
}
