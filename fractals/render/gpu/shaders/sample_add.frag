// One sample of a still picture, in whole 8-bit levels, to be added to the
// sums: the levels the CPU adds, so both average the same numbers.
uniform sampler2D u_sample;
uniform int u_first_row;
out vec4 o_levels;

void main()
{
    vec4 colour = texelFetch(u_sample, ivec2(gl_FragCoord.xy) + ivec2(0, u_first_row), 0);
    o_levels = vec4(floor(colour.rgb * 255.0 + 0.5), 1.0);
}
